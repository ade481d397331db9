#include "startup/singleclient.h"

#include "platform/currentuser.h"
#include "platform/foreground.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

#include <algorithm>

namespace {

const QString kLockFileName = QStringLiteral("quenfold.lock");

// A running client takes its lock first and listens right after: a start in between waits for it
// that long.
const int kListenWaitMs = 3000;
const int kRetryMs = 100;

// Asks the client listening on name to bring its windows to the front; quietly gives up when none
// answers in time (one that is just closing, or one that hangs).
void askForFront(const QString& name)
{
    Foreground::allowOtherProcesses();
    const QDeadlineTimer deadline(kListenWaitMs);
    QLocalSocket socket;
    while (true) {
        socket.connectToServer(name);
        if (socket.waitForConnected(qMax(0, int(deadline.remainingTime())))) {
            socket.disconnectFromServer();
            return;
        }
        if (deadline.hasExpired())
            return;
        QThread::msleep(kRetryMs);
    }
}

} // namespace

SingleClient::SingleClient(const QString& folder, QObject* parent)
    : QObject(parent), m_lock(QDir(folder).filePath(kLockFileName))
{
    // QLockFile judges a lock by the process id it names, which the system may have given to another
    // process since (even to this one): a lock file that no live process keeps open is stale whatever
    // it names, and the one that does keep it open cannot have it removed.
    if (m_lock.tryLock() || (m_lock.removeStaleLockFile() && m_lock.tryLock())) {
        listen(serverName(folder));
    } else if (m_lock.error() == QLockFile::LockFailedError) {
        m_first = false;
        askForFront(serverName(folder));
    }
}

QString SingleClient::serverName(const QString& folder)
{
    // Local socket names are shared by all users of the machine: each user's clients have names of
    // their own, so that one user's client never answers, or blocks, another user's.
    const QString path = QFileInfo(folder).canonicalFilePath();
    const QByteArray key = CurrentUser::id().toUtf8() + '\n' + path.toUtf8();
    return QStringLiteral("quenfold-") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
}

void SingleClient::listen(const QString& name)
{
    // The lock is ours, so a socket under this name is what a crashed client left.
    QLocalServer::removeServer(name);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection())
            socket->deleteLater();
        bringWindowsToFront();
    });
    // Only the user's own processes may ask this client to come to the front.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    // Without the socket the lock still keeps this the folder's only client; a later start then
    // finds nobody to answer it and ends after its wait, as it does beside a client that hangs.
    if (!m_server.listen(name))
        qWarning("The client cannot listen on its local socket (%s): a later start in this folder cannot "
                 "bring it to the front",
                 qPrintable(m_server.errorString()));
}

// The shown windows, restored if minimised: the client's own window (the login window or the main
// window) and any dialog over it, which is raised after it so as to stay over it. The dialog that
// blocks the others is the one activated, else the client's window.
void SingleClient::bringWindowsToFront()
{
    QWidgetList windows = QApplication::topLevelWidgets();
    std::stable_partition(windows.begin(), windows.end(),
                          [](const QWidget* w) { return !w->parentWidget(); });
    QWidget* front = QApplication::activeModalWidget();
    for (QWidget* window : qAsConst(windows)) {
        if (!window->isVisible() || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            continue;
        if (window->isMinimized())
            window->showNormal();
        window->raise();
        if (!front)
            front = window;
    }
    if (front)
        front->activateWindow();
}
