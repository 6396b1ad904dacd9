#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <string>

// File names as the file system has them: bytes. Qt reads every name as UTF-8, and a
// name that is not (an old archive's Windows-1251 names) would come back as other
// bytes, or not be listed at all. Here each byte that is not part of valid UTF-8 is
// kept in the string as a lone surrogate U+DC80..U+DCFF, which no real name holds, so
// that every name goes from bytes to a QString and back unchanged. Valid UTF-8 names
// are the same strings Qt makes of them.
namespace native_names {

QString fromBytes(const QByteArray& name);
QByteArray toBytes(const QString& name);
// For the POSIX calls and the page readers, which take paths as std::string.
std::string toPath(const QString& name);

// The path of a file: URL, its percent-encoded bytes kept as they are (QUrl would read
// them as UTF-8).
QString fromLocalUrl(const QUrl& url);

// Whether a name holds bytes that are not UTF-8.
bool hasForeignBytes(const QString& name);

} // namespace native_names
