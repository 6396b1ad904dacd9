#pragma once

#include <QString>
#include <QStringList>

// Where the program finds its files and where it saves, in one of two modes chosen at
// start-up from what lies beside the executable:
// - portable: the executable's folder holds Images/; everything is in that folder;
// - installed: the shipped files are in the installation's data folder, found relative
//   to the executable, and the user's own pages, voices and about text (in
//   $XDG_DATA_HOME/pimbola) come first; pictures are saved under the user's pictures
//   folder. Nothing is ever written into the installation.
// No window code here: the command line uses it too.
class ProgramFolders {
public:
    // The mode the folder of the executable calls for; by default the running one's.
    static ProgramFolders choose(const QString& executableFolder = QString());
    static ProgramFolders portable(const QString& folder);
    // shipped: the installation's data folder; user: the user's own data folder;
    // save: the folder saving starts in, made on the first save.
    static ProgramFolders installed(const QString& shipped, const QString& user, const QString& save);

    bool isPortable() const { return portable_; }

    // The folders whose pages make up the page list; a page in a later folder replaces
    // one of the same name in an earlier folder.
    QStringList pageFolders() const;
    // Where a user's own pages go: the pages folder that the program reads and that the
    // user may write to. It may not exist yet.
    QString userPagesFolder() const;
    // The voice file of a colour and the about text: the user's own when there is one,
    // else the shipped one (which may be missing too).
    QString voiceFile(const QString& colour) const;
    QString readmeFile() const;
    // The folder the save dialog opens in.
    QString saveFolder() const { return save_; }
    // Makes the save folder where the program owns it (installed mode); raises
    // "Cannot create file" with the system's reason when it cannot be made.
    void makeSaveFolder() const;

private:
    QString userFirst(const QString& relative) const;

    bool portable_ = true;
    QString shipped_; // all folders end in "/"
    QString user_;
    QString save_;
};

// The folder of the running executable, ending in "/".
QString executableFolder();

// Whether a path names an existing file; a folder of that name is none. The path's
// bytes are kept as native_names.h says.
bool fileExists(const QString& path);
