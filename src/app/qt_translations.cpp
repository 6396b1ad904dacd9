#include "qt_translations.h"

#include <QLibraryInfo>

std::unique_ptr<QTranslator> qtTranslator(const QLocale& locale)
{
    // "qt" is the catalogue of all of Qt's modules: most languages have it as a list
    // of the modules' own, a few as one file.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return translator;
}
