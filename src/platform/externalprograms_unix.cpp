/*
 * Forms helper file names for Unix: programs keep their base name, libraries gain "lib" and ".so".
 */
#include "platform/externalprograms.h"

namespace ExternalPrograms {

QString executableFileName(const QString& baseName)
{
    return baseName;
}

QString sharedLibraryFileName(const QString& baseName)
{
    return QStringLiteral("lib") + baseName + QStringLiteral(".so");
}

} // namespace ExternalPrograms
