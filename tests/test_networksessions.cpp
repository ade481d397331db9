/*
 * Switches Qt's network session plugins off before the tests create a network object, then checks
 * that no network configuration is offered, that image plugins still load, and that posts to a
 * local scripted service succeed over plain HTTP and HTTPS. The switch is made in initTestCase(),
 * which Qt Test runs first, so both tests see its effect.
 */
#include "deployment.h"
#include "network/networksessions.h"
#include "network/servicerequest.h"
#include "scriptedservice.h"
#include "testsupport.h"

#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkConfigurationManager>
#include <QNetworkReply>
#include <QtTest>

namespace {
const QString host = QStringLiteral("127.0.0.12");
}

// Qt's network sessions start without their plugins; requests still go out and other plugins load.
class TestNetworkSessions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::useService(host);
        NetworkSessions::startWithoutPlugins();
    }

    void noSessionPluginIsLoaded()
    {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QVERIFY(QNetworkConfigurationManager().allConfigurations().isEmpty());
        QT_WARNING_POP
        // The plugin folders are listed again for everything else.
        QVERIFY(QImageReader::supportedImageFormats().contains("gif"));
    }

    void requestsReachTheService()
    {
        ScriptedService service(host);
        QVERIFY(service.isListening());
        service.setReply(QStringLiteral("/vq/app/os/version"), R"({"status":"0"})");
        // Only the https round needs this, but it comes before the manager sends anything, so the
        // certificate is known by the first TLS handshake.
        QVERIFY(Deployment::trustCaCertificates(ScriptedService::caCertificatePath()));

        QNetworkAccessManager manager;
        for (const char* origin : {"http://127.0.0.12:8889", "https://127.0.0.12:8443"}) {
            QNetworkRequest request = ServiceRequest::formRequest();
            QNetworkReply* reply = ServiceRequest::post(
                &manager, request, QUrl(QLatin1String(origin) + QStringLiteral("/vq/app/os/version")));
            // The reply finishes through the event loop, so a spy attached right after the post
            // can't miss the signal.
            QSignalSpy finished(reply, &QNetworkReply::finished);
            QVERIFY(finished.wait(10000));
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QCOMPARE(ServiceReply::readText(reply), QStringLiteral(R"({"status":"0"})"));
            reply->deleteLater();
        }
    }
};

QTEST_MAIN(TestNetworkSessions)
#include "test_networksessions.moc"
