/*
 * Locates the program's folder and tests paths for real files.
 */
#include "program_folder.h"

#include <QCoreApplication>
#include <QFileInfo>

QString executableFolder()
{
    return QCoreApplication::applicationDirPath() + u'/';
}

bool fileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}
