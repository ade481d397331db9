#ifndef TRANSFERLIMITS_H
#define TRANSFERLIMITS_H

#include <QtGlobal>

class QNetworkReply;
class QNetworkRequest;

// How long a transfer may stall and how large a body may grow. The service's answers and the
// advertisement pictures come over plain HTTP, where anyone on the path can answer in the service's
// place: with a body that never ends, or by never answering at all. A transfer that runs past either
// limit is aborted and its reply finishes as a failure, like a refused connection.
namespace TransferLimits {

enum class Kind
{
    Json,    // the service's JSON replies, the draw history among them
    Picture, // an advertisement picture
};

struct Limits
{
    // A transfer in which no data moved for this long is aborted.
    int stallTimeoutMs;
    // A body, declared or received, larger than this is aborted.
    qint64 maxBodyBytes;
};

// JSON: 15 s and 1 MiB; pictures: 30 s and 8 MiB.
Limits limitsOf(Kind kind);

// Tests set short limits rather than wait out the real ones.
void setLimits(Kind kind, Limits limits);

// Sets the time limit of kind on request and asks for the body as it is, uncompressed, so that
// the bytes that arrive are the bytes held: a small compressed body cannot unpack into a huge one
// before its size is looked at. Call it before the request is sent.
void limitRequest(QNetworkRequest& request, Kind kind);

// Aborts reply as soon as its declared length, or the part of its body that has reached it, passes
// the size limit of kind; it never holds more than twice the limit. The reply's handler reads the
// body only once it has finished.
void limitReply(QNetworkReply* reply, Kind kind);

} // namespace TransferLimits

#endif // TRANSFERLIMITS_H
