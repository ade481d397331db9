#include "globalvariable.h"
#include "mainwindow.h"
#include "scriptedservice.h"
#include "testsupport.h"
#include "widgets/loginwidget.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString kHost = QStringLiteral("127.0.0.2");
const QString kLoginPath = QStringLiteral("/vq/app/user/login");
const QString kVersionPath = QStringLiteral("/vq/app/os/version");

QStringList g_log;

// Each line as "category: message".
void captureLog(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    g_log << QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
}

} // namespace

// The login window's exchange with the service and the entry into the main window.
class TestLoginWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void login_sendsAccountAppIdAndPasswordUnchanged();
    void enterInPassword_sendsWhatTheButtonSends();
    void refusal_showsMessageOrNetworkError_data();
    void refusal_showsMessageOrNetworkError();
    void unreachableService_showsNetworkError();
    void passwordAppearsInNoLogLine();
    void loginReplyIsLoggedUnderItsOwnSwitch();
    void versionCheck_data();
    void versionCheck();
    void failedVersionCheck_secondLoginRepeatsTheExchange();
    void mainWindowStaysHiddenUntilTheVersionAnswers();
    void secondLoginReply_changesNothing_data();
    void secondLoginReply_changesNothing();

private:
    void fillAndLogin(LoginWidget& login, const QString& account, const QString& password);

    std::unique_ptr<ScriptedService> m_service;
    std::unique_ptr<TestSupport::WorkingDirectory> m_workDir;
    std::unique_ptr<TestSupport::MessageBoxRecorder> m_boxes;
};

void TestLoginWidget::initTestCase()
{
    TestSupport::useService(kHost);
    m_service = std::make_unique<ScriptedService>(kHost);
    QVERIFY(m_service->isListening());
}

void TestLoginWidget::init()
{
    m_workDir = std::make_unique<TestSupport::WorkingDirectory>();
    m_boxes = std::make_unique<TestSupport::MessageBoxRecorder>();
    m_service->clearRequests();
    m_service->setReply(kLoginPath, R"({"status":"1","msg":"密码错误"})");
    m_service->setReply(kVersionPath, R"({"status":"0","data":"1.09"})");
}

void TestLoginWidget::cleanup()
{
    m_boxes.reset();
    m_workDir.reset();
}

void TestLoginWidget::fillAndLogin(LoginWidget& login, const QString& account, const QString& password)
{
    login.findChild<QLineEdit*>(QStringLiteral("lineEdit_account"))->setText(account);
    login.findChild<QLineEdit*>(QStringLiteral("lineEdit_passwd"))->setText(password);
    QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("pushButton_login")), Qt::LeftButton);
}

void TestLoginWidget::login_sendsAccountAppIdAndPasswordUnchanged()
{
    LoginWidget login;
    const QString password = QStringLiteral("a&b#c+d%e f密码");
    fillAndLogin(login, QStringLiteral("用户 1"), password);

    QTRY_COMPARE(m_service->requests(kLoginPath).size(), 1);
    const RecordedRequest request = m_service->requests(kLoginPath).first();
    QCOMPARE(request.port, quint16(8889));
    QCOMPARE(request.query.value(QStringLiteral("username")), QStringLiteral("用户 1"));
    QCOMPARE(request.query.value(QStringLiteral("appId")), QStringLiteral("10"));
    QCOMPARE(request.query.value(QStringLiteral("pwd")), password);
    QVERIFY(request.rawQuery.startsWith("username="));
}

void TestLoginWidget::enterInPassword_sendsWhatTheButtonSends()
{
    LoginWidget login;
    fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("p w"));
    QTRY_COMPARE(m_service->requests(kLoginPath).size(), 1);
    QTest::keyClick(login.findChild<QLineEdit*>(QStringLiteral("lineEdit_passwd")), Qt::Key_Return);
    QTRY_COMPARE(m_service->requests(kLoginPath).size(), 2);

    const QList<RecordedRequest> requests = m_service->requests(kLoginPath);
    QCOMPARE(requests.at(1).rawQuery, requests.at(0).rawQuery);
    for (const RecordedRequest& request : requests) {
        QCOMPARE(request.method, QStringLiteral("POST"));
        QVERIFY(request.body.isEmpty());
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    }
}

void TestLoginWidget::refusal_showsMessageOrNetworkError_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("shown");
    const QString networkError = QStringLiteral("网络异常错误，请稍后再试!");
    QTest::newRow("service message verbatim")
        << QByteArray(R"({"status":"1","msg":"<b>账号不存在</b>"})") << QStringLiteral("<b>账号不存在</b>");
    QTest::newRow("empty message") << QByteArray(R"({"status":"1","msg":""})") << networkError;
    QTest::newRow("status as a number") << QByteArray(R"({"status":0,"data":{"uid":"1"}})") << networkError;
    QTest::newRow("not json") << QByteArray("<html>502</html>") << networkError;
    QTest::newRow("empty body") << QByteArray() << networkError;
}

void TestLoginWidget::refusal_showsMessageOrNetworkError()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, shown);
    m_service->setReply(kLoginPath, reply);

    LoginWidget login;
    login.show();
    fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("pw"));
    QTRY_COMPARE(m_boxes->shown.size(), 1);
    QCOMPARE(m_boxes->shown.first().title, QStringLiteral("错误"));
    QCOMPARE(m_boxes->shown.first().text, shown);
    QCOMPARE(m_boxes->shown.first().parent, &login);
    QVERIFY(login.isVisible());
    QVERIFY(!login.mainWindow());
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("lineEdit_account"))->text(), QStringLiteral("acc"));
}

void TestLoginWidget::unreachableService_showsNetworkError()
{
    TestSupport::useService(QStringLiteral("127.0.0.9")); // nothing listens there
    LoginWidget login;
    fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("pw"));
    QTRY_COMPARE(m_boxes->shown.size(), 1);
    TestSupport::useService(kHost);
    QCOMPARE(m_boxes->shown.first().text, QStringLiteral("网络异常错误，请稍后再试!"));
}

void TestLoginWidget::passwordAppearsInNoLogLine()
{
    const QString password = QStringLiteral("s3cret-密码");
    g_log.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("quenfold.*.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    {
        LoginWidget login;
        fillAndLogin(login, QStringLiteral("acc"), password);
        QTRY_COMPARE(m_boxes->shown.size(), 1);
        m_service->setReply(kLoginPath, R"({"status":"0","data":{"uid":"7"}})");
        fillAndLogin(login, QStringLiteral("acc"), password);
        QTRY_VERIFY(login.mainWindow() && login.mainWindow()->isVisible());
        delete login.mainWindow();
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(!g_log.isEmpty());
    for (const QString& line : qAsConst(g_log)) {
        QVERIFY2(!line.contains(password), qPrintable(line));
        QVERIFY2(!line.contains(QString::fromLatin1(QUrl::toPercentEncoding(password))), qPrintable(line));
    }
}

void TestLoginWidget::loginReplyIsLoggedUnderItsOwnSwitch()
{
    g_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    {
        LoginWidget login;
        // The reply carries the user id: a release build prints it only when asked to.
        fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("pw"));
        QTRY_COMPARE(m_boxes->shown.size(), 1);
        // What QT_LOGGING_RULES="quenfold.login.debug=true" sets.
        QLoggingCategory::setFilterRules(QStringLiteral("quenfold.login.debug=true"));
        fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("pw"));
        QTRY_COMPARE(m_boxes->shown.size(), 2);
        QLoggingCategory::setFilterRules(QStringLiteral("quenfold.login.debug=false"));
        fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("pw"));
        QTRY_COMPARE(m_boxes->shown.size(), 3);
        QLoggingCategory::setFilterRules(QString());
    }
    qInstallMessageHandler(previous);
    const QStringList loginLines =
        g_log.filter(QStringLiteral("void LoginWidget::on_login(QNetworkReply *r)"));
#ifdef QT_NO_DEBUG
    QCOMPARE(loginLines.size(), 1);
#else
    QCOMPARE(loginLines.size(), 2);
#endif
    QVERIFY2(loginLines.first().startsWith(QStringLiteral("quenfold.login: ")),
             qPrintable(loginLines.first()));
}

void TestLoginWidget::versionCheck_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("mainWindowShown");
    QTest::addColumn<bool>("updateAsked");
    QTest::newRow("same version") << QByteArray(R"({"status":"0","data":"1.09"})") << true << false;
    QTest::newRow("same version, trailing zero")
        << QByteArray(R"({"status":"0","data":"1.090"})") << true << false;
    QTest::newRow("version as a json number") << QByteArray(R"({"status":"0","data":2})") << true << false;
    QTest::newRow("not a number") << QByteArray(R"({"status":"0","data":"new"})") << true << false;
    QTest::newRow("newer 1.1") << QByteArray(R"({"status":"0","data":"1.1"})") << false << true;
    QTest::newRow("newer 2") << QByteArray(R"({"status":"0","data":"2"})") << false << true;
}

void TestLoginWidget::versionCheck()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, mainWindowShown);
    QFETCH(bool, updateAsked);
    m_service->setReply(kLoginPath, R"({"status":"0","data":{"uid":"42"}})");
    m_service->setReply(kVersionPath, reply);

    LoginWidget login;
    login.show();
    fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("pw"));
    QTRY_VERIFY(!login.isVisible());
    QVERIFY(login.mainWindow());

    const QList<RecordedRequest> version = m_service->requests(kVersionPath);
    QCOMPARE(version.size(), 1);
    QCOMPARE(version.first().rawQuery, QByteArray("os=1&appId=10"));
    QCOMPARE(login.mainWindow()->isVisible(), mainWindowShown);

    if (updateAsked) {
        QCOMPARE(m_boxes->shown.size(), 1);
        QCOMPARE(m_boxes->shown.first().title, QStringLiteral("信息"));
        QCOMPARE(m_boxes->shown.first().text, QStringLiteral("请到官网下载最新版本\n\n官网地址：") +
                                                  GlobalVariable::officialSiteUrl + QStringLiteral("\n"));
        QFile config(m_workDir->filePath(QStringLiteral(".config")));
        QVERIFY(config.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(config.readAll()), QCoreApplication::applicationName());
        // The tests' updater logs which application asked.
        const QString logPath = m_workDir->filePath(QStringLiteral("update.log"));
        auto updateLog = [&logPath] {
            QFile log(logPath);
            return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
        };
        QTRY_VERIFY(updateLog().contains(QCoreApplication::applicationName().toUtf8()));
    } else {
        QVERIFY(m_boxes->shown.isEmpty());
        QVERIFY(!QFile::exists(m_workDir->filePath(QStringLiteral(".config"))));
        // The closed login window gave back its window and background; shown again, it has both.
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        QCOMPARE(login.findChild<QFrame*>(QStringLiteral("frame_6"))->styleSheet(),
                 QStringLiteral("background-image: url(:/images/background.png);"));
    }
    delete login.mainWindow();
}

void TestLoginWidget::failedVersionCheck_secondLoginRepeatsTheExchange()
{
    m_service->setReply(kLoginPath, R"({"status":"0","data":{"uid":"42"}})");
    m_service->setReplySequence(kVersionPath,
                                {R"({"status":"1","msg":"维护中"})", R"({"status":"0","data":"1.09"})"});

    LoginWidget login;
    login.show();
    fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("pw"));
    QTRY_COMPARE(m_boxes->shown.size(), 1);
    QCOMPARE(m_boxes->shown.first().title, QStringLiteral("错误"));
    QCOMPARE(m_boxes->shown.first().text, QStringLiteral("维护中"));
    QVERIFY(login.isVisible());
    QPointer<MainWindow> first = login.mainWindow();
    QVERIFY(first && !first->isVisible());

    fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("pw"));
    QTRY_VERIFY(login.mainWindow() != first && login.mainWindow()->isVisible());
    QVERIFY(!login.isVisible());
    QCOMPARE(m_service->requests(kLoginPath).size(), 2);
    QCOMPARE(m_service->requests(kVersionPath).size(), 2);
    // The hidden window of the failed check is not left behind.
    QTRY_VERIFY(first.isNull());
    delete login.mainWindow();
}

void TestLoginWidget::secondLoginReply_changesNothing_data()
{
    QTest::addColumn<bool>("afterMainWindowShown");
    QTest::newRow("while the version is asked") << false;
    QTest::newRow("after the main window is shown") << true;
}

// Enter pressed twice sends the login twice; the first reply enters the main window, and the second
// must leave that window alone, whether it comes before the version check answers or after.
void TestLoginWidget::secondLoginReply_changesNothing()
{
    QFETCH(bool, afterMainWindowShown);
    // Each reply waits until the test lets it go: the login replies one by one, the version reply
    // until both login replies are in when they are to come first. The gates outlive the test, as
    // a reply may still wait when a check fails.
    struct Gates
    {
        QAtomicInt loginsArrived;
        QAtomicInt loginsLetGo;
        QAtomicInt versionLetGo;
    };
    const auto gates = std::make_shared<Gates>();
    gates->versionLetGo.storeRelease(afterMainWindowShown ? 1 : 0);
    auto waitFor = [](const std::function<bool()>& allowed) {
        QDeadlineTimer deadline(10000);
        while (!allowed() && !deadline.hasExpired())
            QThread::msleep(5);
    };
    m_service->setHandler(kLoginPath, [gates, waitFor](const RecordedRequest&) {
        const int mine = gates->loginsArrived.fetchAndAddOrdered(1) + 1;
        waitFor([&] { return gates->loginsLetGo.loadAcquire() >= mine; });
        return QByteArray(R"({"status":"0","data":{"uid":"42"}})");
    });
    m_service->setHandler(kVersionPath, [gates, waitFor](const RecordedRequest&) {
        waitFor([&] { return gates->versionLetGo.loadAcquire() != 0; });
        return QByteArray(R"({"status":"0","data":"1.09"})");
    });
    g_log.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("quenfold.login.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    auto loginRepliesHandled = [] {
        return g_log.filter(QStringLiteral("void LoginWidget::on_login(QNetworkReply *r)")).size();
    };

    LoginWidget login;
    login.show();
    login.findChild<QLineEdit*>(QStringLiteral("lineEdit_account"))->setText(QStringLiteral("acc"));
    auto* password = login.findChild<QLineEdit*>(QStringLiteral("lineEdit_passwd"));
    password->setText(QStringLiteral("pw"));
    QTest::keyClick(password, Qt::Key_Return);
    QTest::keyClick(password, Qt::Key_Return);
    QTRY_COMPARE(m_service->requests(kLoginPath).size(), 2);

    gates->loginsLetGo.storeRelease(1);
    QTRY_VERIFY(login.mainWindow());
    QPointer<MainWindow> entered = login.mainWindow();
    if (afterMainWindowShown) {
        QTRY_VERIFY(entered && entered->isVisible());
        gates->loginsLetGo.storeRelease(2);
        QTRY_COMPARE(loginRepliesHandled(), 2);
    } else {
        gates->loginsLetGo.storeRelease(2);
        QTRY_COMPARE(loginRepliesHandled(), 2);
        gates->versionLetGo.storeRelease(1);
        QTRY_VERIFY(login.mainWindow() && login.mainWindow()->isVisible());
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(entered);
    QCOMPARE(login.mainWindow(), entered.data());
    QVERIFY(entered->isVisible());
    QVERIFY(!login.isVisible());
    QCOMPARE(m_service->requests(kVersionPath).size(), 1);
    QVERIFY(m_boxes->shown.isEmpty());
    delete entered;
}

void TestLoginWidget::mainWindowStaysHiddenUntilTheVersionAnswers()
{
    m_service->setReply(kLoginPath, R"({"status":"0","data":{"uid":"42"}})");
    QAtomicInt answer(0);
    m_service->setHandler(kVersionPath, [&answer](const RecordedRequest&) {
        QDeadlineTimer deadline(10000);
        while (!answer.loadAcquire() && !deadline.hasExpired())
            QThread::msleep(5);
        return QByteArray(R"({"status":"0","data":"1.09"})");
    });

    LoginWidget login;
    login.show();
    fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("pw"));
    QTRY_COMPARE(m_service->requests(kVersionPath).size(), 1);
    QVERIFY(login.mainWindow());
    QVERIFY(!login.mainWindow()->isVisible());
    QVERIFY(login.isVisible());

    answer.storeRelease(1);
    QTRY_VERIFY(login.mainWindow()->isVisible());
    QVERIFY(!login.isVisible());
    delete login.mainWindow();
}

QTEST_MAIN(TestLoginWidget)
#include "test_loginwidget.moc"
