/*
 * Decodes the about text as UTF-8, falling back to Windows-1251 on any decoding error, then
 * unifies its line breaks.
 */
#include "readme_text.h"

#include "pages/text_encoding.h"

#include <QStringDecoder>

namespace {

QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromWindows1251(bytes);
}

} // namespace

QString readmeText(const QByteArray& bytes)
{
    QString text = decode(bytes);
    // Pairs go first; replacing lone CRs earlier would turn each CR LF into two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}
