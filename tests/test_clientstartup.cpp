#include "clientstartup.h"
#include "deployment.h"
#include "globalvariable.h"
#include "scriptedservice.h"
#include "testsupport.h"
#include "widgets/loginpictures.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPixmapCache>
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
    void loginPicturesAreDecodedOnceAhead();
};

namespace {

// Whether a line edit's context menu offers entry (the text before its shortcut).
bool lineEditMenuHas(const QString& entry)
{
    QLineEdit lineEdit(QStringLiteral("text"));
    lineEdit.selectAll();
    const std::unique_ptr<QMenu> menu(lineEdit.createStandardContextMenu());
    const QList<QAction*> actions = menu->actions();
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
    ini.close();

    {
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
    QVERIFY(!ca.isNull());
    const auto trusted = [&] {
        return QSslConfiguration::defaultConfiguration().caCertificates().contains(ca);
    };

    ClientStartup startup;
    QVERIFY(!trusted());
    Deployment::trustNotedCaCertificates();
    QVERIFY(trusted());
}

// The pictures decoded while start-up runs are those the login window's style sheets then load by
// name: found in the pixmap cache, not decoded a second time.
void TestClientStartup::loginPicturesAreDecodedOnceAhead()
{
    QPixmapCache::clear();
    {
        LoginPictures pictures;
        LoginPictures::install();
        // Installed once: a second login window finds nothing left to wait for.
        LoginPictures::install();
    }
    // The backdrop, the close button, the field icons and the check box of the login window.
    const QStringList paths{
        ":/images/background.png",      ":/images/close_press.png", ":/images/account.png",
        ":/images/passwd.png",          ":/images/QQ.png",          ":/images/checkbox.png",
        ":/images/checkbox_checked.png"};
    for (const QString& path : paths) {
        QPixmap installed;
        QVERIFY2(QPixmapCache::find(LoginPictures::pixmapCacheKey(path), &installed), qPrintable(path));
        QCOMPARE(QPixmap(path).cacheKey(), installed.cacheKey());
        const QImage decoded(path);
        QCOMPARE(installed.size(), decoded.size());
        QCOMPARE(installed.toImage().convertToFormat(QImage::Format_ARGB32),
                 decoded.convertToFormat(QImage::Format_ARGB32));
    }
    QPixmapCache::clear();
}

QTEST_MAIN(TestClientStartup)
#include "test_clientstartup.moc"
