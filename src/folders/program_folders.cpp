/*
 * Decides where the program reads its pages, voices and about text, and where it saves. choose
 * tests for an Images folder beside the executable and hands over to portable or installed, which
 * store folder names ending in a slash so that the other methods can append relative names
 * directly. Looking files up only reads the disk; makeSaveFolder is the one method that changes
 * it.
 */
#include "program_folders.h"

#include "native_names.h"
#include "raster/error.h"
#include "raster/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace {

QString withSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

ProgramFolders ProgramFolders::choose(const QString& executable)
{
    const QString bin = withSlash(executable.isEmpty() ? executableFolder() : executable);
    if (QFileInfo(bin + QStringLiteral("Images")).isDir())
        return portable(bin);
    // The data folder relative to the executable, so that any prefix works: /usr,
    // /usr/local, ~/.local or an unpacked package.
    const QString shipped = QDir::cleanPath(bin + QStringLiteral(PIMBOLA_DATA_FROM_BIN));
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/pimbola");
    const QString save = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QStringLiteral("/Pimbola");
    return installed(shipped, user, save);
}

ProgramFolders ProgramFolders::portable(const QString& folder)
{
    ProgramFolders f;
    f.portable_ = true;
    // With both folders the same there is nothing to fall back to, which is why userFirst skips
    // its disk test in this mode.
    f.shipped_ = f.user_ = withSlash(folder);
    f.save_ = f.shipped_ + QStringLiteral("Save/");
    return f;
}

ProgramFolders ProgramFolders::installed(const QString& shipped, const QString& user, const QString& save)
{
    ProgramFolders f;
    f.portable_ = false;
    f.shipped_ = withSlash(shipped);
    f.user_ = withSlash(user);
    f.save_ = withSlash(save);
    return f;
}

QStringList ProgramFolders::pageFolders() const
{
    if (portable_)
        return {shipped_ + QStringLiteral("Images/")};
    // The order carries meaning: the user's folder comes last so that its pages replace shipped
    // ones of the same name.
    return {shipped_ + QStringLiteral("Images/"), userPagesFolder()};
}

QString ProgramFolders::userPagesFolder() const
{
    return user_ + QStringLiteral("Images/");
}

QString ProgramFolders::userFirst(const QString& relative) const
{
    const QString own = user_ + relative;
    // The shipped path is returned untested, so a caller must still expect the file to be missing.
    return portable_ || fileExists(own) ? own : shipped_ + relative;
}

QString ProgramFolders::voiceFile(const QString& colour) const
{
    return userFirst(QStringLiteral("Voices/") + colour + QStringLiteral(".wav"));
}

QString ProgramFolders::readmeFile() const
{
    return userFirst(QStringLiteral("readme.txt"));
}

void ProgramFolders::makeSaveFolder() const
{
    if (portable_)
        return; // the program folder's Save/ is the user's affair, as it always was
    std::error_code error;
    // A folder that already exists is no error here, so this can be called before each save.
    std::filesystem::create_directories(save_.toStdString(), error);
    if (error)
        throw raster::Error(raster::msg::cannotCreate(QDir::cleanPath(save_).toStdString(), error.value()));
}

QString executableFolder()
{
    return QCoreApplication::applicationDirPath() + u'/';
}

bool fileExists(const QString& path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts, while a dangling link or a
    // folder does not.
    return ::stat(native_names::toPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
