/*
 * Streams one reply to disk while counting its bytes against the declared length. start() opens
 * the file and connects the reply, receive() appends what has arrived, and end() drains the rest
 * and decides the result. Cancelling, a wrong length header, a surplus byte or a failed write goes
 * through fail(), whose m_failed flag silences the reply signals that still follow.
 */
#include "installerdownload.h"

#include "network/transferlimits.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

InstallerDownload::InstallerDownload(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), m_network(network)
{}

void InstallerDownload::start(const QUrl& url, qint64 declaredLength, const QString& path)
{
    m_declaredLength = declaredLength;
    m_received = 0;
    m_failed = false;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Queued, so that finished is not emitted while the caller is still inside start().
        QMetaObject::invokeMethod(
            this, [this] { emit finished(false); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    TransferLimits::limitRequest(request, TransferLimits::Kind::Installer);
    m_reply = m_network->get(request);
    TransferLimits::limitDuration(m_reply, TransferLimits::Kind::Installer, declaredLength);
    // Bounds what the reply holds in memory before receive() has counted it.
    m_reply->setReadBufferSize(64 * 1024);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        // A reply without the header passes here and is judged by the byte count alone.
        if (length.isValid() && length.toLongLong() != m_declaredLength)
            fail();
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &InstallerDownload::receive);
    connect(m_reply, &QNetworkReply::finished, this, &InstallerDownload::end);
}

void InstallerDownload::cancel()
{
    fail();
}

void InstallerDownload::receive()
{
    if (m_failed)
        return;
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    // The count is checked before writing: with 1000 declared and 900 received, a chunk of 200
    // gives 1100 and none of it reaches the file.
    if (m_received > m_declaredLength || m_file.write(chunk) != chunk.size()) {
        fail();
        return;
    }
    emit progress(m_received, m_declaredLength);
}

void InstallerDownload::end()
{
    if (m_failed)
        return;
    // Takes bytes still buffered in the reply; this can fail too, hence the second check of
    // m_failed.
    receive();
    if (m_failed)
        return;
    // QFile buffers writes, so a full disk may show only in flush().
    const bool complete =
        m_reply->error() == QNetworkReply::NoError && m_received == m_declaredLength && m_file.flush();
    m_reply->deleteLater();
    m_file.close();
    if (!complete)
        m_file.remove();
    emit finished(complete);
}

// Aborting makes the reply finish, which end() ignores once the download has failed.
void InstallerDownload::fail()
{
    if (m_failed || !m_reply)
        return;
    // Set before abort(), which can emit finished, and so run end(), before it returns.
    m_failed = true;
    m_reply->abort();
    m_reply->deleteLater();
    m_file.close();
    m_file.remove();
    emit finished(false);
}
