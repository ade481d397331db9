#ifndef TRANSFERLIMITS_H
#define TRANSFERLIMITS_H

#include <QtGlobal>

class QNetworkReply;
class QNetworkRequest;

// How long a transfer may stall or last and how large a body may grow. The service's answers and
// the advertisement pictures come over plain HTTP, where anyone on the path can answer in the
// service's place: with a body that never ends, one that comes a byte every few seconds, or by never
// answering at all; the installer comes from wherever the update feed points. A transfer that runs
// past any limit is aborted and its reply finishes as a failure, like a refused connection.
namespace TransferLimits {

enum class Kind
{
    Json,      // the service's JSON replies, the draw history among them
    Picture,   // an advertisement picture
    Installer, // the updater's download of an installer, whose length the feed declares beforehand
};

struct Limits
{
    // A transfer in which no data moved for this long is aborted.
    int stallTimeoutMs;
    // A body, declared or received, larger than this is aborted.
    qint64 maxBodyBytes;
    // A transfer still running this long after it was sent is aborted, however steadily its data
    // comes; a body of some size is given as long again as it takes at slowBytesPerSecond (when not
    // 0), but never more than longestDeadlineMs in all.
    int deadlineMs = 30000;
    qint64 slowBytesPerSecond = 0;
    int longestDeadlineMs = 30000;
};

// JSON: 15 s without data, 1 MiB, 30 s in all; pictures: 30 s without data, 8 MiB, 30 s plus their
// size at 32 KiB/s, at most 5 minutes in all; installers: 15 s without data, 256 MiB, 30 s plus their
// size at 32 KiB/s, at most 30 minutes in all.
Limits limitsOf(Kind kind);

// Tests set short limits rather than wait out the real ones.
void setLimits(Kind kind, Limits limits);

// The time a transfer of kind whose body is bodyBytes long may take from its sending to its end.
int deadlineMs(Kind kind, qint64 bodyBytes);

// Sets the time limit of kind on request and asks for the body as it is, uncompressed, so that
// the bytes that arrive are the bytes held: a small compressed body cannot unpack into a huge one
// before its size is looked at. Call it before the request is sent.
void limitRequest(QNetworkRequest& request, Kind kind);

// Aborts reply as soon as its declared length, or the part of its body that has reached it, passes
// the size limit of kind, and once its deadline has passed: counted from now, for a body of the size
// limit until the reply declares its length. It never holds more than twice the limit. The reply's
// handler reads the body only once it has finished.
void limitReply(QNetworkReply* reply, Kind kind);

// Aborts reply once the time a body of bodyBytes of kind may take has passed, counted from now: the
// deadline of a transfer whose length is known before it is sent, whose handler holds the body to
// that length and reads it as it comes.
void limitDuration(QNetworkReply* reply, Kind kind, qint64 bodyBytes);

} // namespace TransferLimits

#endif // TRANSFERLIMITS_H
