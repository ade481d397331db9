#ifndef SCRIPTEDSERVICE_H
#define SCRIPTEDSERVICE_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>

// One request as the scripted service received it.
struct RecordedRequest
{
    QString method;                       // "POST", "GET", ...
    quint16 port = 0;                     // 8889, 8443 or 8888
    QString path;                         // "/vq/app/user/login"
    QByteArray rawQuery;                  // the query exactly as sent, still percent-encoded
    QMap<QString, QString> query;         // decoded query values (UTF-8)
    QMap<QByteArray, QByteArray> headers; // header names in lower case
    QByteArray body;
};

// A real HTTP/HTTPS server for tests on one loopback address, listening on the service's fixed
// ports: 8889 (HTTP), 8443 (HTTPS, with the test CA's server certificate) and 8888 (HTTP).
// A test scripts the reply of a path and reads back every request received. Each test program
// uses a loopback address of its own (127.0.0.x), so test programs can run in parallel.
class ScriptedService
{
public:
    explicit ScriptedService(const QString& host);
    ~ScriptedService();

    ScriptedService(const ScriptedService&) = delete;
    ScriptedService& operator=(const ScriptedService&) = delete;

    // True once all three ports listen.
    bool isListening() const;

    // Scripts the reply of path (any port, any method). An unscripted path answers 404 with an
    // empty body. Scripting a path again replaces its reply.
    void setReply(const QString& path, const QByteArray& body, int httpStatus = 200,
                  const QByteArray& contentType = "application/json; charset=utf-8");

    // Replies that are used one after the other for path; the last one keeps answering.
    void setReplySequence(const QString& path, const QList<QByteArray>& bodies);

    // Replies computed from each request of path (for example from its query), with HTTP 200. A
    // handler runs on a server thread, unlocked, and may wait before it answers; the request is
    // recorded as it arrives.
    using Handler = std::function<QByteArray(const RecordedRequest&)>;
    void setHandler(const QString& path, Handler handler);

    // path answers HTTP 200 with a body that never ends: the opening of a JSON object and then draw
    // records without end, sent in chunks for as long as the client reads them.
    void setEndlessReply(const QString& path);

    // path answers HTTP 200 with body, declared whole, but sends it one byte every intervalMs: a
    // reply that never stalls yet takes long to finish.
    void setTrickledReply(const QString& path, const QByteArray& body, int intervalMs);

    // path answers HTTP 200 declaring body's whole length, sends its first sentBytes and closes the
    // connection.
    void setCutReply(const QString& path, const QByteArray& body, int sentBytes);

    // While path is held, its requests are received and recorded but get no answer; once the hold
    // ends they get path's scripted reply. Stopping the service ends every hold.
    void holdReplies(const QString& path, bool held);

    // Every request received so far, in arrival order (all paths, or one path).
    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requests(const QString& path) const;
    void clearRequests();

    // The PEM file of the test CA that signed the HTTPS certificate; the client trusts it through
    // the deployment setting "caCertificates".
    static QString caCertificatePath();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

#endif // SCRIPTEDSERVICE_H
