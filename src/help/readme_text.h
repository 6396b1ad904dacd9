#pragma once

#include <QByteArray>
#include <QString>

// The about text from its file's bytes: UTF-8 when they are valid UTF-8, otherwise
// Windows-1251, the code page the program's texts were written in. No byte-order
// mark is interpreted. CR LF, lone CR and lone LF each make one line break.
QString readmeText(const QByteArray& bytes);
