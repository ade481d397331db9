/*
 * Runs a real network client against the scripted service and compares what was recorded and
 * answered with what was sent and scripted. One test posts over HTTPS on port 8443 and looks at
 * the recorded request; the other reads a sequence of replies over plain HTTP on ports 8889 and
 * 8888. Each test makes its own service on the same host, which initTestCase sets up before either
 * of them runs.
 */
#include "network/servicerequest.h"
#include "scriptedservice.h"
#include "testsupport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString host = QStringLiteral("127.0.0.20");
}

// The fixture as the client sees it: real sockets, verified TLS, requests recorded as sent.
class TestScriptedService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::useService(host); }

    void httpsPostIsVerifiedAndRecorded()
    {
        ScriptedService service(host);
        QVERIFY(service.isListening());
        service.setReply(QStringLiteral("/vq/app/user/login"), R"({"status":"0"})");

        QNetworkAccessManager manager;
        QNetworkRequest request = ServiceRequest::formRequest();
        // The values hold characters that break a carelessly built query: a bare "&" would end pwd
        // early, and a bare "+" may be read as a space.
        const QUrl url = ServiceRequest::addressUrl(QStringLiteral("https://127.0.0.20:8443"),
                                                    QStringLiteral("/vq/app/user/login?username=%1&pwd=%2"),
                                                    {QStringLiteral("张三"), QStringLiteral("a b&c+d")});
        QNetworkReply* reply = ServiceRequest::post(&manager, request, url);
        // Spies attached after the post still miss nothing, because the reply's network signals
        // arrive only once wait() runs the event loop.
        QSignalSpy sslErrors(reply, &QNetworkReply::sslErrors);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(sslErrors.count(), 0);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(ServiceReply::readText(reply), QStringLiteral(R"({"status":"0"})"));

        const QList<RecordedRequest> requests = service.requests(QStringLiteral("/vq/app/user/login"));
        QCOMPARE(requests.size(), 1);
        const RecordedRequest& recorded = requests.first();
        QCOMPARE(recorded.method, QStringLiteral("POST"));
        QCOMPARE(recorded.port, quint16(8443));
        // The raw query proves the encoding on the wire, the decoded values below prove that it
        // can be undone.
        QCOMPARE(recorded.rawQuery, url.query(QUrl::FullyEncoded).toLatin1());
        QCOMPARE(recorded.query.value(QStringLiteral("username")), QStringLiteral("张三"));
        QCOMPARE(recorded.query.value(QStringLiteral("pwd")), QStringLiteral("a b&c+d"));
        QCOMPARE(recorded.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        // The parameters travel in the URL, so the body is empty despite the form content type.
        QVERIFY(recorded.body.isEmpty());
    }

    void httpPortAnswersScriptInTurnThen404()
    {
        ScriptedService service(host);
        QVERIFY(service.isListening());
        // Two replies for three requests: the last one is repeated once the sequence is used up.
        service.setReplySequence(QStringLiteral("/next"), {"first", "last"});

        QNetworkAccessManager manager;
        const auto get = [&manager](const QString& url, QByteArray* body) {
            QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url)));
            QSignalSpy finished(reply, &QNetworkReply::finished);
            // The result of the wait is not needed: after a timeout the status attribute is unset
            // and toInt() gives 0, which fails the caller's comparison.
            finished.wait(10000);
            *body = reply->readAll();
            // Deletion waits for the event loop, so the attribute can still be read in the next
            // statement.
            reply->deleteLater();
            return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        };
        QByteArray body;
        for (const QByteArray& expected : {QByteArray("first"), QByteArray("last"), QByteArray("last")}) {
            QCOMPARE(get(QStringLiteral("http://127.0.0.20:8889/next"), &body), 200);
            QCOMPARE(body, expected);
        }
        QCOMPARE(get(QStringLiteral("http://127.0.0.20:8888/unscripted"), &body), 404);
        QVERIFY(body.isEmpty());
        // Three scripted requests and the one answered with 404: unscripted paths are recorded as
        // well.
        QCOMPARE(service.requests().size(), 4);
        QCOMPARE(service.requests().last().port, quint16(8888));
    }
};

QTEST_MAIN(TestScriptedService)
#include "test_scriptedservice.moc"
