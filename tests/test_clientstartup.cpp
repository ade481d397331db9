#include "clientstartup.h"
#include "globalvariable.h"
#include "testsupport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

#include <memory>

// What the client prepares before its login window: icon, translations and deployment settings.
class TestClientStartup : public QObject
{
    Q_OBJECT

private slots:
    void preparesIconTranslationsAndDeployment();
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
    const QString previousHost = GlobalVariable::serviceHost;
    const QString previousSite = GlobalVariable::officialSiteUrl;

    {
        ClientStartup startup;
        QCOMPARE(GlobalVariable::serviceHost, QStringLiteral("192.0.2.7"));
        QCOMPARE(GlobalVariable::officialSiteUrl, QStringLiteral("http://192.0.2.7:8888/"));
        QVERIFY(QApplication::windowIcon().availableSizes().contains(QSize(48, 48)));
        QVERIFY(lineEditMenuHas(QStringLiteral("复制(&C)")));
    }
    // The translations go with the object that installed them.
    QVERIFY(lineEditMenuHas(QStringLiteral("&Copy")));

    GlobalVariable::serviceHost = previousHost;
    GlobalVariable::officialSiteUrl = previousSite;
}

QTEST_MAIN(TestClientStartup)
#include "test_clientstartup.moc"
