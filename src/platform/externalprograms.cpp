#include "platform/externalprograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

QString massTextingLibraryInUse;
QString messageSenderInUse;

// Where helpers are looked for, in order: an installation keeps them beside the client.
QStringList helperFolders()
{
    return {QCoreApplication::applicationDirPath(), QDir::currentPath()};
}

// The absolute path of fileName in the first helper folder that holds it (as an executable, when
// asked for one); empty when none does.
QString findInHelperFolders(const QString& fileName, bool executable)
{
    for (const QString& folder : helperFolders()) {
        const QFileInfo candidate(QDir(folder).filePath(fileName));
        if (candidate.isFile() && (!executable || candidate.isExecutable()))
            return candidate.absoluteFilePath();
    }
    return QString();
}

} // namespace

namespace ExternalPrograms {

QString helperProgram(const QString& baseName)
{
    const QString fileName = executableFileName(baseName);
    const QString found = findInHelperFolders(fileName, true);
    return found.isEmpty() ? fileName : found;
}

QString helperLibrary(const QString& baseName)
{
    const QString fileName = sharedLibraryFileName(baseName);
    const QString found = findInHelperFolders(fileName, false);
    return found.isEmpty() ? QFileInfo(QDir(helperFolders().first()).filePath(fileName)).absoluteFilePath()
                           : found;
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
    if (!messageSenderInUse.isEmpty())
        return messageSenderInUse;
    return helperProgram(QStringLiteral("msgSender"));
}

void setMessageSender(const QString& program)
{
    messageSenderInUse = program;
}

} // namespace ExternalPrograms
