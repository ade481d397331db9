#include "platform/externalprograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString massTextingLibraryInUse;
QString messageSenderInUse;

// The path of fileName beside the client executable. Helpers are taken from there only, never from
// the working folder or the system's search path, where anybody may have put a file of that name.
QString besideExecutable(const QString& fileName)
{
    return QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(fileName)).absoluteFilePath();
}

} // namespace

namespace ExternalPrograms {

QString helperProgram(const QString& baseName)
{
    return besideExecutable(executableFileName(baseName));
}

QString helperLibrary(const QString& baseName)
{
    return besideExecutable(sharedLibraryFileName(baseName));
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
