#pragma once

#include <QLocale>
#include <QTranslator>

#include <memory>

// Qt's own texts (the buttons of the save and print dialogs and of message boxes, the
// command's --help) in the user's language, from the Qt translations installed on
// the system. Null where there are none for that language: Qt then speaks English.
std::unique_ptr<QTranslator> qtTranslator(const QLocale& locale = QLocale());
