/*
 * Selects the Linux feed entry and turns installing off; the installer arguments are still built,
 * each as its own list element.
 */
#include "platform/updateplatform.h"

#include <QDir>
#include <QProcess>

namespace UpdatePlatform {

QString feedOs()
{
    return QStringLiteral("linux-x64");
}

bool installsUpdates()
{
    return false;
}

void setInstallerArguments(QProcess* process, const QString& folder)
{
    process->setArguments({QStringLiteral("/S"), QStringLiteral("/D=") + QDir::toNativeSeparators(folder)});
}

} // namespace UpdatePlatform
