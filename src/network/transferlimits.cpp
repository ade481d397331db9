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
    // must hold more than the limit: the network thread stops a little short of filling it, and
    // readyRead only comes with data once it has. A POST starts on the next turn of the event loop,
    // which is when its network thread learns the size, so it is given again then.
    const qint64 bufferBytes = 2 * maxBytes;
    reply->setReadBufferSize(bufferBytes);
    QMetaObject::invokeMethod(
        reply, [reply, bufferBytes] { reply->setReadBufferSize(bufferBytes); }, Qt::QueuedConnection);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBytes)
            reply->abort();
    });
    // readyRead follows every part of the body that arrives; downloadProgress comes only every so
    // often, long after a fast sender has passed the limit.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes] {
        if (reply->bytesAvailable() > maxBytes)
            reply->abort();
    });
}

} // namespace TransferLimits
