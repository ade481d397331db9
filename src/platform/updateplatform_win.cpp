#include "platform/updateplatform.h"

#include <QDir>
#include <QProcess>

namespace UpdatePlatform {

QString feedOs()
{
    return QStringLiteral("windows-x64");
}

bool installsUpdates()
{
    return true;
}

void setInstallerArguments(QProcess* process, const QString& folder)
{
    // QProcess would quote a folder with spaces, which NSIS would take into the folder's name.
    process->setArguments({});
    process->setNativeArguments(QStringLiteral("/S /D=") + QDir::toNativeSeparators(folder));
}

} // namespace UpdatePlatform
