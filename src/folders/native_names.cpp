/*
 * Turns file names from raw bytes into strings and back without losing a byte. fromBytes decodes
 * runs of valid UTF-8 whole and turns each stray byte into one lone low surrogate; toBytes undoes
 * this, and the path and URL helpers build on the two. Both directions depend on sequenceLength
 * and isEscape agreeing on what counts as text.
 */
#include "native_names.h"

namespace native_names {

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // a byte b >= 0x80 that is not UTF-8 is kEscapeBase + b

bool isEscape(char16_t c)
{
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence at p, or 0 (RFC 3629: no surrogates, no
// overlong forms, nothing beyond U+10FFFF).
int sequenceLength(const unsigned char* p, qsizetype left)
{
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return 1;
    int length;
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        // Surrogates would be encoded as ED A0..BF, so this cap makes their bytes stray ones,
        // escaped one by one like the rest.
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The length test comes first, so that p[1] is not read past the end of a cut-off sequence.
    if (left < length || p[1] < low || p[1] > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    return length;
}

} // namespace

QString fromBytes(const QByteArray& name)
{
    QString out;
    const auto* p = reinterpret_cast<const unsigned char*>(name.constData());
    qsizetype i = 0, run = 0; // run: where the valid UTF-8 not yet appended starts
    while (i < name.size()) {
        if (const int length = sequenceLength(p + i, name.size() - i)) {
            i += length;
            continue;
        }
        // For the bytes 61 E9 62, "a" is appended first, then U+DCE9, and the next run starts at
        // 62.
        out += QString::fromUtf8(name.constData() + run, i - run);
        out += QChar(char16_t(kEscapeBase + p[i]));
        run = ++i;
    }
    out += QString::fromUtf8(name.constData() + run, i - run);
    return out;
}

QByteArray toBytes(const QString& name)
{
    QByteArray out;
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // A low surrogate after a high one is half of a real character: U+1F480 is D83D DC80, and
        // its DC80 must not become the byte 80.
        const bool paired = i > 0 && name[i - 1].isHighSurrogate();
        if (!isEscape(c) || paired)
            continue;
        out += QStringView(name).mid(run, i - run).toUtf8();
        out += char(c - kEscapeBase);
        run = i + 1;
    }
    out += QStringView(name).mid(run).toUtf8();
    return out;
}

std::string toPath(const QString& name)
{
    return toBytes(name).toStdString();
}

QString fromLocalUrl(const QUrl& url)
{
    // The fully encoded path is plain ASCII, so %E9 reaches fromBytes as the byte E9.
    return fromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

bool hasForeignBytes(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i)
        if (isEscape(name[i].unicode()) && !(i > 0 && name[i - 1].isHighSurrogate()))
            return true;
    return false;
}

} // namespace native_names
