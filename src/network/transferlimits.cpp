#include "network/transferlimits.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace TransferLimits {

namespace {

Limits jsonLimits{15000, 1024 * 1024, 30000, 0, 30000};
// A slow line of about 256 kbit/s still brings the largest picture allowed within the longest deadline.
Limits pictureLimits{30000, 8 * 1024 * 1024, 30000, 32 * 1024, 5 * 60 * 1000};
// The same slow line brings an installer of up to about 55 MiB within the longest deadline; the
// largest one the feed may declare needs about 1.2 Mbit/s. Half an hour is as long as a user can be
// asked to watch a download, and a trickle past it is cut rather than kept open for hours.
Limits installerLimits{15000, 256 * 1024 * 1024, 30000, 32 * 1024, 30 * 60 * 1000};

Limits& limitsFor(Kind kind)
{
    switch (kind) {
    case Kind::Json:
        return jsonLimits;
    case Kind::Picture:
        return pictureLimits;
    case Kind::Installer:
        break;
    }
    return installerLimits;
}

// Aborts reply once ms have passed, unless it has finished by then.
QTimer* startDeadline(QNetworkReply* reply, int ms)
{
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    deadline->start(ms);
    return deadline;
}

// Aborts reply once deadline has passed since it was sent; a declared length moves the deadline to
// what a body of that length may take.
void limitDurationByDeclaredLength(QNetworkReply* reply, Kind kind)
{
    QTimer* deadline = startDeadline(reply, deadlineMs(kind, limitsOf(kind).maxBodyBytes));
    QElapsedTimer sent;
    sent.start();
    QObject::connect(reply, &QNetworkReply::metaDataChanged, deadline, [reply, deadline, kind, sent] {
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!declared.isValid() || reply->isFinished())
            return;
        const qint64 left = deadlineMs(kind, declared.toLongLong()) - sent.elapsed();
        deadline->start(int(std::max<qint64>(0, left)));
    });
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

int deadlineMs(Kind kind, qint64 bodyBytes)
{
    const Limits limits = limitsOf(kind);
    const double forSize = limits.slowBytesPerSecond > 0
                               ? std::max<qint64>(0, bodyBytes) * 1000.0 / limits.slowBytesPerSecond
                               : 0;
    return int(std::min<double>(limits.longestDeadlineMs, limits.deadlineMs + forSize));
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
    limitDurationByDeclaredLength(reply, kind);
}

void limitDuration(QNetworkReply* reply, Kind kind, qint64 bodyBytes)
{
    startDeadline(reply, deadlineMs(kind, bodyBytes));
}

} // namespace TransferLimits
