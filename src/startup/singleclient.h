#ifndef SINGLECLIENT_H
#define SINGLECLIENT_H

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

// One client per working folder: two clients in one folder would share its settings files and send
// every job twice. The first start in a folder holds a lock file there and listens on a local socket
// named after the user and the folder, open to the user's own processes only; a later start finds
// the lock held, asks the running client to bring its windows to the front and ends. A client that
// crashed leaves its lock file behind, which the next start finds stale (no process keeps it open)
// and takes over.
class SingleClient : public QObject
{
    Q_OBJECT

public:
    explicit SingleClient(const QString& folder, QObject* parent = nullptr);

    // Whether this start is the folder's client; when not, the running one has been asked to come
    // to the front. A folder where no lock can be written at all does not stop the start.
    bool isFirst() const { return m_first; }

    // Whether this client listens on its local socket, where later starts in its folder reach it.
    bool isListening() const { return m_server.isListening(); }

    // The local socket the current user's client of folder listens on.
    static QString serverName(const QString& folder);

private:
    void listen(const QString& name);
    void bringWindowsToFront();

    QLockFile m_lock;
    // Closed before the lock is given up.
    QLocalServer m_server;
    bool m_first = true;
};

#endif // SINGLECLIENT_H
