#include "platform/externalprograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

QString massTextingLibraryInUse;

// Where helpers are looked for, in order: an installation keeps them beside the client.
QStringList helperFolders()
{
    return {QCoreApplication::applicationDirPath(), QDir::currentPath()};
}

} // namespace

namespace ExternalPrograms {

QString helperProgram(const QString& baseName)
{
    const QString fileName = executableFileName(baseName);
    for (const QString& folder : helperFolders()) {
        const QFileInfo candidate(QDir(folder).filePath(fileName));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return fileName;
}

QString helperLibrary(const QString& baseName)
{
    const QString fileName = sharedLibraryFileName(baseName);
    const QStringList folders = helperFolders();
    for (const QString& folder : folders) {
        const QFileInfo candidate(QDir(folder).filePath(fileName));
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return QFileInfo(QDir(folders.first()).filePath(fileName)).absoluteFilePath();
}

QString massTextingLibrary()
{
    if (!massTextingLibraryInUse.isEmpty())
        return massTextingLibraryInUse;
    return helperLibrary(QStringLiteral("ZAVadoVevivav"));
}

void setMassTextingLibrary(const QString& library)
{
    massTextingLibraryInUse = library;
}

QString messageSender()
{
    return helperProgram(QStringLiteral("msgSender"));
}

} // namespace ExternalPrograms
