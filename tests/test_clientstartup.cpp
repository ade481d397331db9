#include "globalvariable.h"
#include "scriptedservice.h"
#include "startup/clientstartup.h"
#include "testsupport.h"
#include "workingfolder/deployment.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QtTest>

#include <memory>

// What the client prepares before its login window: icon, translations and deployment settings.
class TestClientStartup : public QObject
{
    Q_OBJECT

private slots:
    void preparesIconTranslationsAndDeployment();
    void trustsTheDeploymentCaOnlyWhenAsked();
    void serviceHostIsTakenOnlyAsAPlainHost_data();
    void serviceHostIsTakenOnlyAsAPlainHost();
    // Stays after trustsTheDeploymentCaOnlyWhenAsked: Qt Test runs the slots in the order of
    // declaration, this one hands over the same CA, and that one needs it untrusted at its start.
    void caFileOverOneMebibyteIsNotRead();
};

namespace {

// Whether a line edit's context menu offers entry (the text before its shortcut).
bool lineEditMenuHas(const QString& entry)
{
    // The entries of this menu are texts of Qt itself, so they show whether Qt's own translation
    // is installed. The menu is built anew at each call because its texts are fixed when it is
    // created.
    QLineEdit lineEdit(QStringLiteral("text"));
    lineEdit.selectAll();
    const std::unique_ptr<QMenu> menu(lineEdit.createStandardContextMenu());
    const QList<QAction*> actions = menu->actions();
    // An entry such as "&Copy", a tab and "Ctrl+C" is cut at the tab, leaving "&Copy" to compare.
    return std::any_of(actions.begin(), actions.end(),
                       [&](const QAction* a) { return a->text().section(QLatin1Char('\t'), 0, 0) == entry; });
}

} // namespace

void TestClientStartup::preparesIconTranslationsAndDeployment()
{
    TestSupport::WorkingDirectory workingDirectory;
    QFile ini(workingDirectory.filePath(QStringLiteral("deployment.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Deployment]\nserviceHost=192.0.2.7\nofficialSiteUrl=http://192.0.2.7:8888/\n");
    // Closing writes out the buffered text, which must be in the file before ClientStartup reads
    // it.
    ini.close();

    {
        // Lives in a block of its own so that its destructor has run before the last check.
        ClientStartup startup;
        QCOMPARE(GlobalVariable::serviceHost, QStringLiteral("192.0.2.7"));
        QCOMPARE(GlobalVariable::officialSiteUrl, QStringLiteral("http://192.0.2.7:8888/"));
        QVERIFY(QApplication::windowIcon().availableSizes().contains(QSize(48, 48)));
        QVERIFY(lineEditMenuHas(QStringLiteral("复制(&C)")));
    }
    // The translations go with the object that installed them.
    QVERIFY(lineEditMenuHas(QStringLiteral("&Copy")));
}

// The CA of the deployment file is parsed at the first history request, not before the login window.
void TestClientStartup::trustsTheDeploymentCaOnlyWhenAsked()
{
    TestSupport::WorkingDirectory workingDirectory;
    QVERIFY(QFile::copy(ScriptedService::caCertificatePath(),
                        workingDirectory.filePath(QStringLiteral("ca.pem"))));
    QFile ini(workingDirectory.filePath(QStringLiteral("deployment.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Deployment]\ncaCertificates=ca.pem\n");
    ini.close();
    const QSslCertificate ca = QSslCertificate::fromPath(ScriptedService::caCertificatePath()).value(0);
    // value(0) gives a null certificate when nothing could be read, and the search for it below
    // would then prove nothing.
    QVERIFY(!ca.isNull());
    const auto trusted = [&] {
        // Asks for the default configuration at each call, since a copy kept from before would not
        // show a CA added later.
        return QSslConfiguration::defaultConfiguration().caCertificates().contains(ca);
    };

    ClientStartup startup;
    QVERIFY(!trusted());
    Deployment::trustNotedCaCertificates();
    QVERIFY(trusted());
}

void TestClientStartup::serviceHostIsTakenOnlyAsAPlainHost_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("taken");

    QTest::newRow("name") << "plans.example" << true;
    QTest::newRow("IPv4 address") << "192.0.2.8" << true;
    // In a URL the part before "@" is user info, so this value would send requests to
    // 198.51.100.1.
    QTest::newRow("user info") << "192.0.2.8@198.51.100.1" << false;
    QTest::newRow("port") << "192.0.2.8:81" << false;
    QTest::newRow("path") << "198.51.100.1/x?" << false;
    QTest::newRow("empty") << "" << false;
}

void TestClientStartup::serviceHostIsTakenOnlyAsAPlainHost()
{
    QFETCH(QString, host);
    QFETCH(bool, taken);
    TestSupport::WorkingDirectory workingDirectory;
    const QString earlier = GlobalVariable::serviceHost;
    {
        QSettings ini(QStringLiteral("deployment.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Deployment/serviceHost"), host);
    }

    Deployment::load();

    QCOMPARE(GlobalVariable::serviceHost, taken ? host : earlier);
    Deployment::setServiceHost(earlier);
}

void TestClientStartup::caFileOverOneMebibyteIsNotRead()
{
    TestSupport::WorkingDirectory workingDirectory;
    QFile ca(ScriptedService::caCertificatePath());
    QVERIFY(ca.open(QIODevice::ReadOnly));
    const QByteArray pem = ca.readAll();
    // The limit itself and one byte more: 1048576 bytes must be accepted, 1048577 refused.
    for (const int size : {1024 * 1024, 1024 * 1024 + 1}) {
        QFile padded(QStringLiteral("padded.pem"));
        QVERIFY(padded.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Line breaks after the certificate fill the file to the exact size and leave the PEM
        // readable, so only the size can decide.
        padded.write(pem + QByteArray(size - pem.size(), '\n'));
        padded.close();
        QCOMPARE(Deployment::trustCaCertificates(padded.fileName()), size <= 1024 * 1024);
    }
}

QTEST_MAIN(TestClientStartup)
#include "test_clientstartup.moc"
