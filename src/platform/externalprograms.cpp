#include "platform/externalprograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString massTextingLibraryInUse;

} // namespace

namespace ExternalPrograms {

QString helperProgram(const QString& baseName)
{
    const QString fileName = executableFileName(baseName);
    for (const QString& folder : {QCoreApplication::applicationDirPath(), QDir::currentPath()}) {
        const QFileInfo candidate(QDir(folder).filePath(fileName));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return fileName;
}

QString helperLibrary(const QString& baseName)
{
    const QFileInfo candidate(
        QDir(QCoreApplication::applicationDirPath()).filePath(sharedLibraryFileName(baseName)));
    if (candidate.isFile())
        return candidate.absoluteFilePath();
    return baseName;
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
