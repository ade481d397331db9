/*
 * Makes a real HTTPS request to a local scripted service twice, once with the test CA trusted and
 * once with an empty CA list. The first must get through without a TLS error, the second must fail
 * in the handshake before the service sees any request.
 */
#include "network/servicerequest.h"
#include "platform/tlslibrary.h"
#include "scriptedservice.h"
#include "testsupport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QtTest>

namespace {
const QString host = QStringLiteral("127.0.0.23");
}

// The TLS library without its error texts still makes verified connections, and still refuses a
// server whose certificate it cannot verify.
class TestTlsLibrary : public QObject
{
    Q_OBJECT

private slots:
    // Before anything in the process uses TLS, as the client does it.
    void initTestCase()
    {
        TlsLibrary::skipErrorTexts();
        TestSupport::useService(host);
    }

    // The second row is the counterpart that gives the first its meaning: a library that had
    // stopped verifying would pass the first row as well.
    void httpsStaysVerified_data()
    {
        QTest::addColumn<bool>("trustTestCa");
        QTest::newRow("the service's CA trusted") << true;
        QTest::newRow("no CA trusted") << false;
    }

    void httpsStaysVerified()
    {
        QFETCH(bool, trustTestCa);
        ScriptedService service(host);
        QVERIFY(service.isListening());
        service.setReply(QStringLiteral("/vq/app/user/login"), R"({"status":"0"})");

        QNetworkAccessManager manager;
        QNetworkRequest request = ServiceRequest::formRequest();
        if (!trustTestCa) {
            // sslConfiguration() returns a copy, so the changed configuration has to be set on the
            // request again.
            QSslConfiguration configuration = request.sslConfiguration();
            configuration.setCaCertificates({});
            request.setSslConfiguration(configuration);
        }
        // The URL spells out the address held in host; the two must be changed together.
        QNetworkReply* reply = ServiceRequest::post(
            &manager, request, QUrl(QStringLiteral("https://127.0.0.23:8443/vq/app/user/login")));
        // Both spies are in place before finished.wait() runs the event loop that delivers the
        // reply's signals.
        QSignalSpy sslErrors(reply, &QNetworkReply::sslErrors);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        if (trustTestCa) {
            QCOMPARE(sslErrors.count(), 0);
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QCOMPARE(service.requests(QStringLiteral("/vq/app/user/login")).size(), 1);
        } else {
            QVERIFY(sslErrors.count() > 0);
            QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
            // The handshake fails before any HTTP is sent, so the login path must not have been
            // requested at all.
            QVERIFY(service.requests(QStringLiteral("/vq/app/user/login")).isEmpty());
        }
    }
};

QTEST_MAIN(TestTlsLibrary)
#include "test_tlslibrary.moc"
