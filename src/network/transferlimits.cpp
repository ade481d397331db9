#include "network/transferlimits.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace TransferLimits {

namespace {

Limits jsonLimits{15000, 1024 * 1024};
Limits pictureLimits{30000, 8 * 1024 * 1024};

Limits& limitsFor(Kind kind)
{
    return kind == Kind::Json ? jsonLimits : pictureLimits;
}

} // namespace

Limits limitsOf(Kind kind)
{
    return limitsFor(kind);
}

void setLimits(Kind kind, Limits limits)
{
    limitsFor(kind) = limits;
}

void limitRequest(QNetworkRequest& request, Kind kind)
{
    request.setTransferTimeout(limitsOf(kind).stallTimeoutMs);
    request.setRawHeader("Accept-Encoding", "identity");
}

void limitReply(QNetworkReply* reply, Kind kind)
{
    const qint64 maxBytes = limitsOf(kind).maxBodyBytes;
    // Qt's network thread hands on no more than the read buffer holds until the reply is read, so
    // that a fast body cannot pile up in the event queue while the GUI thread catches up. The buffer
    // is twice the limit: the network thread stops a little short of filling it, so a body past the
    // limit still reaches the reply, which never holds more than twice the limit. A POST starts on
    // the next turn of the event loop, and its network thread learns the size only then.
    const qint64 bufferBytes = 2 * maxBytes;
    reply->setReadBufferSize(bufferBytes);
    QMetaObject::invokeMethod(
        reply, [reply, bufferBytes] { reply->setReadBufferSize(bufferBytes); }, Qt::QueuedConnection);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBytes)
            reply->abort();
    });
    // readyRead comes whenever data has reached the reply; downloadProgress only every so often,
    // long after a fast sender has passed the limit.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes] {
        if (reply->bytesAvailable() > maxBytes)
            reply->abort();
    });
}

} // namespace TransferLimits
