#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QString>

namespace testing_support {

// Where a test finds a file the build made. A test run as another user
// (tests/as_normal_user.sh) may be unable to enter the build folder, which can lie in
// a folder only its owner enters: it is given copies in a folder of its own, named by
// PIMBOLA_TEST_BUILT_FILES.
inline QString builtFile(const char* path)
{
    const QByteArray copies = qgetenv("PIMBOLA_TEST_BUILT_FILES");
    const QString built = QString::fromUtf8(path);
    return copies.isEmpty() ? built : QString::fromUtf8(copies) + u'/' + QFileInfo(built).fileName();
}

// The folder the build put the import helper in, or the copies' folder.
inline QString builtHelperFolder(const char* folder)
{
    const QByteArray copies = qgetenv("PIMBOLA_TEST_BUILT_FILES");
    return QString::fromUtf8(copies.isEmpty() ? QByteArray(folder) : copies);
}

} // namespace testing_support
