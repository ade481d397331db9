/*
 * Forms helper file names for Windows by appending ".exe" to programs and ".dll" to libraries.
 */
#include "platform/externalprograms.h"

namespace ExternalPrograms {

QString executableFileName(const QString& baseName)
{
    return baseName + QStringLiteral(".exe");
}

QString sharedLibraryFileName(const QString& baseName)
{
    return baseName + QStringLiteral(".dll");
}

} // namespace ExternalPrograms
