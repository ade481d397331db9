#include "network/networksessions.h"

#include <QCoreApplication>
#include <QNetworkConfigurationManager>
#include <QStringList>

namespace NetworkSessions {

void startWithoutPlugins()
{
    // The session manager is shared by the whole process and looks for its plugins only once.
    static const bool started = [] {
        const QStringList pluginFolders = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths({});
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        const QNetworkConfigurationManager sessions;
        QT_WARNING_POP
        QCoreApplication::setLibraryPaths(pluginFolders);
        return true;
    }();
    Q_UNUSED(started)
}

} // namespace NetworkSessions
