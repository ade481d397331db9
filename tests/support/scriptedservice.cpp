/*
 * Answers HTTP requests from a table of scripts keyed by path and keeps a copy of each request for
 * the test to read back. The host calls Private::answer on its server threads, which records the
 * request, waits while the path is held, and then builds the reply from the script it finds. The
 * test thread changes scripts, holds and recorded requests through the public methods, so one
 * mutex guards all three. Streamed replies are built under that mutex but produce their bytes
 * later without it, which is why the stopping flag is atomic.
 */
#include "scriptedservice.h"

#include "servicehost.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QWaitCondition>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace {

// The modes are tried in a fixed order: endless, trickled, cut, handler, then bodies. The setters
// fill the first five members by position, so reordering them would change what those setters
// mean.
struct Script
{
    QList<QByteArray> bodies; // answered in turn, the last one repeats
    int next = 0;
    int httpStatus = 200;
    QByteArray contentType;
    ScriptedService::Handler handler; // when set, computes every body
    bool endless = false;             // when set, the body never ends
    int trickleIntervalMs = 0;        // when set, the first body goes one byte at a time
    int cutAt = -1;                   // when set, the first body is cut after this many bytes
};

// One chunk of an endless body: draw records, each followed by a comma.
std::string endlessRecords()
{
    const std::string record = R"({"period":"20190101023","number":"12345"},)";
    std::string records;
    // Stops at the first whole record past 16 KiB: a record is 42 bytes, so 391 of them give 16422
    // bytes. Ending on a whole record lets chunks follow each other without splitting one.
    while (records.size() < 16 * 1024)
        records += record;
    return records;
}

QByteArray toBytes(const std::string& text)
{
    // The explicit length keeps zero bytes inside the text.
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

std::string toStdString(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

RecordedRequest record(const Standin::HttpRequest& request)
{
    RecordedRequest recorded;
    recorded.method = QString::fromStdString(request.method);
    recorded.port = request.port;
    recorded.path = QString::fromStdString(request.path);
    recorded.rawQuery = toBytes(request.rawQuery);
    for (const auto& [key, value] : request.query)
        recorded.query.insert(QString::fromStdString(key), QString::fromStdString(value));
    for (const auto& [name, value] : request.headers) {
        // A header that arrives twice is joined in arrival order, so "a" and "b" are read back as
        // "a, b". The lookup creates an empty entry for a new name, which the next line takes as
        // the first value.
        QByteArray& joined = recorded.headers[toBytes(name)];
        joined = joined.isEmpty() ? toBytes(value) : joined + ", " + toBytes(value);
    }
    recorded.body = toBytes(request.body);
    return recorded;
}

// A reply of HTTP 200 that declares the length of body and sends what stream gives.
Standin::HttpReply declaredStream(const std::string& body, std::function<bool(std::string&)> stream)
{
    Standin::HttpReply reply;
    reply.status = 200;
    reply.contentType = "application/json; charset=utf-8";
    // The length comes from the whole body even if the stream gives less of it; cutReply depends
    // on that difference to make the reply visibly incomplete.
    reply.streamLength = body.size();
    reply.stream = std::move(stream);
    return reply;
}

} // namespace

struct ScriptedService::Private
{
    // Guards scripts, requests and heldPaths, and is the mutex that holdEnded releases while a
    // request waits.
    mutable QMutex mutex;
    QHash<QString, Script> scripts;
    QList<RecordedRequest> requests;
    QSet<QString> heldPaths;
    QWaitCondition holdEnded;
    std::atomic<bool> stopping{false};
    // Declared last and so destroyed first, while the members its request callback uses still
    // exist.
    std::unique_ptr<Standin::ServiceHost> host;

    Standin::HttpReply answer(const Standin::HttpRequest& request);
    Standin::HttpReply endlessReply() const;
    Standin::HttpReply trickledReply(const std::string& body, int intervalMs) const;
    Standin::HttpReply cutReply(const std::string& body, int cutAt) const;

    void setScript(const QString& path, const Script& script)
    {
        QMutexLocker locker(&mutex);
        scripts.insert(path, script);
    }
};

Standin::HttpReply ScriptedService::Private::trickledReply(const std::string& body, int intervalMs) const
{
    // The body is captured by value because the callback runs after answer has returned. Each
    // reply has its own position starting at 0, so "abc" goes out as "a", "b", "c" for every
    // request. The callback returns false only when the service stops; the end of the body is set
    // by the declared length.
    return declaredStream(body, [this, body, intervalMs, next = std::size_t(0)](std::string& chunk) mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
        chunk = body.substr(next++, 1);
        return !stopping;
    });
}

Standin::HttpReply ScriptedService::Private::cutReply(const std::string& body, int cutAt) const
{
    return declaredStream(
        body, [part = body.substr(0, std::size_t(cutAt)), sent = false](std::string& chunk) mutable {
            chunk = part;
            // exchange returns the old value of sent: the first call returns true with the part,
            // the second returns false and ends the stream short of the declared length.
            return !std::exchange(sent, true);
        });
}

Standin::HttpReply ScriptedService::Private::endlessReply() const
{
    Standin::HttpReply reply;
    reply.status = 200;
    reply.contentType = "application/json; charset=utf-8";
    // No streamLength is set, since this body has no end. The opening goes out with the first
    // chunk and is then cleared, so later chunks hold records alone.
    reply.stream = [this, opening = std::string(R"({"status":0,"datas":[)")](std::string& chunk) mutable {
        static const std::string records = endlessRecords();
        chunk = opening + records;
        opening.clear();
        return !stopping;
    };
    return reply;
}

Standin::HttpReply ScriptedService::Private::answer(const Standin::HttpRequest& request)
{
    RecordedRequest recorded = record(request);
    Standin::HttpReply reply;
    ScriptedService::Handler handler;
    {
        QMutexLocker locker(&mutex);
        // Recorded before the hold, so a test can see that a held request has arrived.
        requests.append(recorded);
        // The condition is checked again after each wake-up because ending one hold wakes the
        // requests of every held path. The wait releases the mutex, so other requests and the test
        // can go on meanwhile.
        while (heldPaths.contains(recorded.path) && !stopping)
            holdEnded.wait(&mutex);
        // Looked up after the hold, so a script set while the path was held is the one that
        // answers.
        const auto script = scripts.find(recorded.path);
        if (script != scripts.end() && script->endless)
            return endlessReply();
        if (script != scripts.end() && script->trickleIntervalMs > 0)
            return trickledReply(toStdString(script->bodies.first()), script->trickleIntervalMs);
        if (script != scripts.end() && script->cutAt >= 0)
            return cutReply(toStdString(script->bodies.first()), script->cutAt);
        if (script == scripts.end() || (!script->handler && script->bodies.isEmpty()))
            return reply;
        reply.status = script->httpStatus;
        reply.contentType = toStdString(script->contentType);
        if (!script->handler) {
            reply.body = toStdString(script->bodies.at(script->next));
            // Advances but stays on the last body: three bodies are answered as 0, 1, 2, 2 and so
            // on.
            script->next = qMin(script->next + 1, script->bodies.size() - 1);
            return reply;
        }
        // Copied under the lock, so a test that replaces the script during the call does not
        // destroy the running handler.
        handler = script->handler;
    }
    // Unlocked: a handler may hold its reply back until the test lets it go, while other requests
    // are served and recorded.
    reply.body = toStdString(handler(recorded));
    return reply;
}

ScriptedService::ScriptedService(const QString& host) : d(std::make_unique<Private>())
{
    // The callback holds the address of the Private object, which stays the same for the life of
    // the service.
    Private* p = d.get();
    d->host = std::make_unique<Standin::ServiceHost>(
        host.toStdString(), QUENFOLD_TEST_CA_DIR "/server.pem", QUENFOLD_TEST_CA_DIR "/server.key",
        [p](const Standin::HttpRequest& request) { return p->answer(request); });
    std::string error;
    // A failed start is only logged here; a test finds out through isListening.
    if (!d->host->start(&error))
        qWarning("ScriptedService: %s", error.c_str());
}

ScriptedService::~ScriptedService()
{
    {
        // The flag is set under the mutex so that a request which has just checked it cannot miss
        // the wake-up. The lock ends before stop, since woken requests need the mutex again to
        // finish.
        QMutexLocker locker(&d->mutex);
        d->stopping = true;
        d->holdEnded.wakeAll();
    }
    d->host->stop();
}

bool ScriptedService::isListening() const
{
    return d->host->isListening();
}

void ScriptedService::setReply(const QString& path, const QByteArray& body, int httpStatus,
                               const QByteArray& contentType)
{
    QMutexLocker locker(&d->mutex);
    // Replaces the whole script, so an earlier handler, streaming mode or position in a sequence
    // is gone too.
    d->scripts.insert(path, Script{{body}, 0, httpStatus, contentType, {}});
}

void ScriptedService::setReplySequence(const QString& path, const QList<QByteArray>& bodies)
{
    QMutexLocker locker(&d->mutex);
    d->scripts.insert(path, Script{bodies, 0, 200, "application/json; charset=utf-8", {}});
}

void ScriptedService::setHandler(const QString& path, Handler handler)
{
    QMutexLocker locker(&d->mutex);
    d->scripts.insert(path, Script{{}, 0, 200, "application/json; charset=utf-8", std::move(handler)});
}

void ScriptedService::setEndlessReply(const QString& path)
{
    QMutexLocker locker(&d->mutex);
    Script script;
    script.endless = true;
    d->scripts.insert(path, script);
}

void ScriptedService::setTrickledReply(const QString& path, const QByteArray& body, int intervalMs)
{
    Script script;
    script.bodies = {body};
    script.trickleIntervalMs = intervalMs;
    d->setScript(path, script);
}

void ScriptedService::setCutReply(const QString& path, const QByteArray& body, int sentBytes)
{
    Script script;
    script.bodies = {body};
    script.cutAt = sentBytes;
    d->setScript(path, script);
}

void ScriptedService::holdReplies(const QString& path, bool held)
{
    QMutexLocker locker(&d->mutex);
    if (held) {
        d->heldPaths.insert(path);
        return;
    }
    d->heldPaths.remove(path);
    d->holdEnded.wakeAll();
}

QList<RecordedRequest> ScriptedService::requests() const
{
    QMutexLocker locker(&d->mutex);
    // Hands out a copy, which the caller can walk through while further requests arrive.
    return d->requests;
}

QList<RecordedRequest> ScriptedService::requests(const QString& path) const
{
    QMutexLocker locker(&d->mutex);
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : d->requests) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

void ScriptedService::clearRequests()
{
    QMutexLocker locker(&d->mutex);
    d->requests.clear();
}

QString ScriptedService::caCertificatePath()
{
    return QStringLiteral(QUENFOLD_TEST_CA_DIR "/ca.pem");
}
