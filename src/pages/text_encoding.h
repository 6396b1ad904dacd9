#pragma once

#include <QByteArrayView>
#include <QString>

// The 8-bit code pages the program meets: Windows-1251 (its own texts, Cyrillic
// metafile fonts) and Latin-1 (everything else in old metafiles).
QString fromWindows1251(QByteArrayView bytes);
// Characters without a place in Windows-1251 become "?".
QByteArray toWindows1251(const QString& text);
