#ifndef INSTALLERDOWNLOAD_H
#define INSTALLERDOWNLOAD_H

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Downloads an installer into a file, never more than the length the feed declared: a reply that
// declares or sends more is aborted, and one that ends short fails. A transfer in which no data
// moves for a while, or that is still running past the deadline of that length, is aborted too. A
// failed download leaves no file behind.
class InstallerDownload : public QObject
{
    Q_OBJECT
public:
    InstallerDownload(QNetworkAccessManager* network, QObject* parent = nullptr);

    // Starts the download of url into path (replaced), which must hold declaredLength bytes.
    void start(const QUrl& url, qint64 declaredLength, const QString& path);
    void cancel();

signals:
    void progress(qint64 received, qint64 total);
    // Whether the file holds exactly the declared length.
    void finished(bool complete);

private:
    void receive();
    void end();
    void fail();

    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    QFile m_file;
    qint64 m_declaredLength = 0;
    qint64 m_received = 0;
    bool m_failed = false;
};

#endif // INSTALLERDOWNLOAD_H
