/*
 * Drives a LoginWidget through its named child widgets against a scripted local service, then
 * checks what it sends, which boxes it shows and when its main window appears. init() starts each
 * test with a refused login and a version reply equal to the client's, so a test that has to get
 * in replaces the login reply before pressing the button. Requests recorded by m_service and boxes
 * recorded by m_boxes carry the results; they arrive through the event loop, so the tests wait for
 * them with the QTRY macros. The service lives for the whole run, and its address, the log filter,
 * the message handler and the transfer limits are global state that has to be put back.
 */
#include "globalvariable.h"
#include "mainwindow.h"
#include "quenfoldversion.h"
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
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

const QString kHost = QStringLiteral("127.0.0.2");
const QString kLoginPath = QStringLiteral("/vq/app/user/login");
const QString kVersionPath = QStringLiteral("/vq/app/os/version");
// QUENFOLD_VERSION has to be a string literal. versionCheck_data() also reads it as a number and
// appends a zero to it, so it needs a decimal part: "1.1" and "1.10" are equal, but "2" and "20"
// would not be.
const QString kClientVersion = QStringLiteral(QUENFOLD_VERSION);

// The version endpoint's answer that names version as the newest.
QByteArray newestVersionReply(const QString& version)
{
    // The version is pasted in without JSON escaping, so it must hold no quote or backslash;
    // "1.09" gives {"status":"0","data":"1.09"}.
    return R"({"status":"0","data":")" + version.toUtf8() + R"("})";
}

// Global because a Qt message handler is a plain function that cannot carry state of its own.
// init() does not clear it, so each test that reads it clears it first.
QStringList g_log;

// Each line as "category: message".
void captureLog(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    // The line is only stored, not passed on to the previous handler, so messages are not printed
    // while this one is installed.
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
    void failedVersionCheck_secondLoginRepeatsTheExchange_data();
    void failedVersionCheck_secondLoginRepeatsTheExchange();
    void mainWindowStaysHiddenUntilTheVersionAnswers();
    void secondLoginReply_changesNothing_data();
    void secondLoginReply_changesNothing();

private:
    void fillAndLogin(LoginWidget& login, const QString& account, const QString& password);

    // Created once; its recorded requests and its replies outlast a single test, which is why
    // init() clears the former and sets the latter anew.
    std::unique_ptr<ScriptedService> m_service;
    // Renewed for each test, since versionCheck() looks in it for a .config file both where one
    // must exist and where none may.
    std::unique_ptr<TestSupport::WorkingDirectory> m_workDir;
    // Renewed for each test, so that counts of shown boxes start at zero.
    std::unique_ptr<TestSupport::MessageBoxRecorder> m_boxes;
};

void TestLoginWidget::initTestCase()
{
    // Set once for the whole run: a test that points the address elsewhere has to set it back.
    TestSupport::useService(kHost);
    m_service = std::make_unique<ScriptedService>(kHost);
    // When initTestCase() fails, Qt Test runs none of the test functions, so an address that
    // cannot be listened on is reported once here instead of as a timeout in every test.
    QVERIFY(m_service->isListening());
}

void TestLoginWidget::init()
{
    m_workDir = std::make_unique<TestSupport::WorkingDirectory>();
    m_boxes = std::make_unique<TestSupport::MessageBoxRecorder>();
    // The tests compare absolute numbers of requests, so those of the previous test have to go.
    m_service->clearRequests();
    // Refusal is the default: a test that sets no login reply gets one message box per login and
    // stays in the login window.
    m_service->setReply(kLoginPath, R"({"status":"1","msg":"密码错误"})");
    m_service->setReply(kVersionPath, newestVersionReply(kClientVersion));
}

void TestLoginWidget::cleanup()
{
    // Both are destroyed here rather than by the assignments in init(), which would construct the
    // new object before destroying the old one and so let two of them overlap. The order is the
    // reverse of their creation.
    m_boxes.reset();
    m_workDir.reset();
}

// Finds the fields by object name, and findChild() returns null for a name the form does not have.
// It returns once the click is handled, before any reply is in, so callers wait for the effect
// they need.
void TestLoginWidget::fillAndLogin(LoginWidget& login, const QString& account, const QString& password)
{
    login.findChild<QLineEdit*>(QStringLiteral("lineEdit_account"))->setText(account);
    login.findChild<QLineEdit*>(QStringLiteral("lineEdit_passwd"))->setText(password);
    QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("pushButton_login")), Qt::LeftButton);
}

void TestLoginWidget::login_sendsAccountAppIdAndPasswordUnchanged()
{
    LoginWidget login;
    // These characters mean something in a query: an unescaped "&" would end the value, "#" would
    // start the fragment, "+" may be read as a space and "%" as the start of an escape. The space
    // and the Chinese letters need encoding too.
    const QString password = QStringLiteral("a&b#c+d%e f密码");
    fillAndLogin(login, QStringLiteral("用户 1"), password);

    QTRY_COMPARE(m_service->requests(kLoginPath).size(), 1);
    const RecordedRequest request = m_service->requests(kLoginPath).first();
    QCOMPARE(request.port, quint16(8889));
    QCOMPARE(request.query.value(QStringLiteral("username")), QStringLiteral("用户 1"));
    QCOMPARE(request.query.value(QStringLiteral("appId")), QStringLiteral("10"));
    QCOMPARE(request.query.value(QStringLiteral("pwd")), password);
    // Values looked up by name say nothing about their order, so the raw text is what shows that
    // username goes first.
    QVERIFY(request.rawQuery.startsWith("username="));
}

void TestLoginWidget::enterInPassword_sendsWhatTheButtonSends()
{
    LoginWidget login;
    fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("p w"));
    // Waiting for the button's request before pressing Return fixes the order: index 0 is the
    // click, index 1 the key.
    QTRY_COMPARE(m_service->requests(kLoginPath).size(), 1);
    QTest::keyClick(login.findChild<QLineEdit*>(QStringLiteral("lineEdit_passwd")), Qt::Key_Return);
    QTRY_COMPARE(m_service->requests(kLoginPath).size(), 2);

    const QList<RecordedRequest> requests = m_service->requests(kLoginPath);
    // The raw queries are compared because decoded values would hide a difference in encoding or
    // order.
    QCOMPARE(requests.at(1).rawQuery, requests.at(0).rawQuery);
    for (const RecordedRequest& request : requests) {
        QCOMPARE(request.method, QStringLiteral("POST"));
        // The parameters travel in the URL, so the body is empty although the content type names a
        // form.
        QVERIFY(request.body.isEmpty());
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    }
}

void TestLoginWidget::refusal_showsMessageOrNetworkError_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("shown");
    // The reply arrives whole, but the connection closes before the length it declared.
    QTest::addColumn<bool>("cutShort");
    const QString networkError = QStringLiteral("网络异常错误，请稍后再试!");
    // The tags have to reach the box's text as they came, neither stripped nor replaced.
    QTest::newRow("service message verbatim") << QByteArray(R"({"status":"1","msg":"<b>账号不存在</b>"})")
                                              << QStringLiteral("<b>账号不存在</b>") << false;
    // A refusal without a message falls back to the network error, so the user does not get an
    // empty box.
    QTest::newRow("empty message") << QByteArray(R"({"status":"1","msg":""})") << networkError << false;
    // Only the string "0" is a welcome: the number 0 is treated as an error even though a user id
    // comes with it.
    QTest::newRow("status as a number")
        << QByteArray(R"({"status":0,"data":{"uid":"1"}})") << networkError << false;
    QTest::newRow("not json") << QByteArray("<html>502</html>") << networkError << false;
    QTest::newRow("empty body") << QByteArray() << networkError << false;
    // The body alone would be a valid welcome; the broken transfer has to outweigh it.
    QTest::newRow("a welcome cut short")
        << QByteArray(R"({"status":"0","data":{"uid":"1"}})") << networkError << true;
}

void TestLoginWidget::refusal_showsMessageOrNetworkError()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, shown);
    QFETCH(bool, cutShort);
    // The two spaces lengthen the declared body while only the original bytes are sent. The
    // welcome above has 33 bytes, so 35 are declared and the connection closes 2 short, after the
    // complete JSON.
    if (cutShort)
        m_service->setCutReply(kLoginPath, reply + "  ", reply.size());
    else
        m_service->setReply(kLoginPath, reply);

    LoginWidget login;
    login.show();
    fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("pw"));
    QTRY_COMPARE(m_boxes->shown.size(), 1);
    QCOMPARE(m_boxes->shown.first().title, QStringLiteral("错误"));
    QCOMPARE(m_boxes->shown.first().text, shown);
    QCOMPARE(m_boxes->shown.first().parent, &login);
    QVERIFY(login.isVisible());
    // The main window is created by an accepted login only, so a refusal must leave none behind,
    // not even a hidden one.
    QVERIFY(!login.mainWindow());
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("lineEdit_account"))->text(), QStringLiteral("acc"));
}

void TestLoginWidget::unreachableService_showsNetworkError()
{
    TestSupport::useService(QStringLiteral("127.0.0.9")); // nothing listens there
    LoginWidget login;
    fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("pw"));
    QTRY_COMPARE(m_boxes->shown.size(), 1);
    // The address is set only once, in initTestCase(), and the tests that follow rely on it.
    TestSupport::useService(kHost);
    QCOMPARE(m_boxes->shown.first().text, QStringLiteral("网络异常错误，请稍后再试!"));
}

void TestLoginWidget::passwordAppearsInNoLogLine()
{
    // Mixes plain ASCII with Chinese letters, so that its percent-encoded form differs from the
    // text itself and both forms have to be searched for.
    const QString password = QStringLiteral("s3cret-密码");
    g_log.clear();
    // Turns on debug output for the categories below "quenfold.", so that lines which are normally
    // silent are examined as well.
    QLoggingCategory::setFilterRules(QStringLiteral("quenfold.*.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    {
        // A refused and then an accepted login run both ways through the reply handling. The block
        // ends before the handler is removed, so what the widget logs while it is destroyed is
        // captured too.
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
    // With an empty log the loop below would check nothing and the test would pass without having
    // shown anything.
    QVERIFY(!g_log.isEmpty());
    for (const QString& line : qAsConst(g_log)) {
        QVERIFY2(!line.contains(password), qPrintable(line));
        // Catches the password inside a logged URL, where 密码 reads %E5%AF%86%E7%A0%81.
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
        // The box is the sign that the reply has been handled. Changing the switch before it
        // appears could put this reply under the next setting and upset the counts below.
        QTRY_COMPARE(m_boxes->shown.size(), 1);
        // What QT_LOGGING_RULES="quenfold.login.debug=true" sets.
        QLoggingCategory::setFilterRules(QStringLiteral("quenfold.login.debug=true"));
        fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("pw"));
        QTRY_COMPARE(m_boxes->shown.size(), 2);
        // Off explicitly rather than by default, so the third reply stays silent in a debug build
        // too.
        QLoggingCategory::setFilterRules(QStringLiteral("quenfold.login.debug=false"));
        fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("pw"));
        QTRY_COMPARE(m_boxes->shown.size(), 3);
        QLoggingCategory::setFilterRules(QString());
    }
    qInstallMessageHandler(previous);
    // Lines are recognised by the function signature in their text, so a change to the signature
    // of on_login() has to be repeated here and in secondLoginReply_changesNothing().
    const QStringList loginLines =
        g_log.filter(QStringLiteral("void LoginWidget::on_login(QNetworkReply *r)"));
#ifdef QT_NO_DEBUG
    // Release build: silent by default, printed when switched on, silent when switched off, which
    // leaves one line of three logins.
    QCOMPARE(loginLines.size(), 1);
#else
    // Debug build: the first login is printed by default as well, and only the third is silent.
    QCOMPARE(loginLines.size(), 2);
#endif
    // captureLog() puts the category first, so the start of the line shows which switch governs
    // it.
    QVERIFY2(loginLines.first().startsWith(QStringLiteral("quenfold.login: ")),
             qPrintable(loginLines.first()));
}

void TestLoginWidget::versionCheck_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("mainWindowShown");
    QTest::addColumn<bool>("updateAsked");
    QTest::newRow("same version") << newestVersionReply(kClientVersion) << true << false;
    // As text "1.09" and "1.090" differ, as numbers they do not: no update may be asked for.
    QTest::newRow("same version, trailing zero")
        << newestVersionReply(kClientVersion + QLatin1Char('0')) << true << false;
    // An accepted status with an unusable version lets the user in, unlike a refused or broken
    // reply, which fails the check.
    QTest::newRow("version as a json number") << QByteArray(R"({"status":"0","data":2})") << true << false;
    QTest::newRow("not a number") << QByteArray(R"({"status":"0","data":"new"})") << true << false;
    // The next tenth has fewer decimals (1.1 after 1.09): the versions compare as numbers.
    const double client = kClientVersion.toDouble();
    // With a client of 1.09: 1.09 * 10 + 1 is 11.9, floored to 11, and divided by 10 gives 1.1.
    QTest::newRow("newer, the next tenth")
        << newestVersionReply(QString::number(std::floor(client * 10 + 1) / 10)) << false << true;
    // With a client of 1.09 this is 1 + 1, sent as "2" without any decimals.
    QTest::newRow("newer, the next whole number")
        << newestVersionReply(QString::number(std::floor(client) + 1)) << false << true;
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
    // The login window goes away in both outcomes. Only the main window's visibility tells them
    // apart: when an update is asked for it exists but stays hidden.
    QTRY_VERIFY(!login.isVisible());
    QVERIFY(login.mainWindow());

    const QList<RecordedRequest> version = m_service->requests(kVersionPath);
    QCOMPARE(version.size(), 1);
    QCOMPARE(version.first().rawQuery, QByteArray("os=1&appId=10"));
    QCOMPARE(login.mainWindow()->isVisible(), mainWindowShown);

    if (updateAsked) {
        // Read without waiting: the box has to be recorded by the time the login window is hidden.
        QCOMPARE(m_boxes->shown.size(), 1);
        QCOMPARE(m_boxes->shown.first().title, QStringLiteral("信息"));
        QCOMPARE(m_boxes->shown.first().text, QStringLiteral("请到官网下载最新版本\n\n官网地址：") +
                                                  GlobalVariable::officialSiteUrl + QStringLiteral("\n"));
        QFile config(m_workDir->filePath(QStringLiteral(".config")));
        QVERIFY(config.open(QIODevice::ReadOnly));
        // The whole content is compared, so even a line break after the application's name would
        // fail.
        QCOMPARE(QString::fromUtf8(config.readAll()), QCoreApplication::applicationName());
        // The tests' updater logs which application asked.
        const QString logPath = m_workDir->filePath(QStringLiteral("update.log"));
        // Opens the file afresh on each call and gives an empty result while it does not exist, so
        // that the check below can poll until the updater has written it.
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

void TestLoginWidget::failedVersionCheck_secondLoginRepeatsTheExchange_data()
{
    QTest::addColumn<QString>("failure");
    // The text of the box. A refusal shows the service's own message; the other two failures show
    // a box with no text, not the network error that a failed login shows.
    QTest::addColumn<QString>("shown");
    QTest::newRow("refused") << QStringLiteral("refused") << QStringLiteral("维护中");
    // A reply that never ends in time, or that is cut, fails the check as an unreachable service does.
    QTest::newRow("trickled past its deadline") << QStringLiteral("trickled") << QString();
    QTest::newRow("closed short") << QStringLiteral("closed short") << QString();
}

void TestLoginWidget::failedVersionCheck_secondLoginRepeatsTheExchange()
{
    QFETCH(QString, failure);
    QFETCH(QString, shown);
    // A deadline of five seconds for the trickled reply; the other requests keep their limits, so
    // that a slow machine answers them in time.
    const TransferLimits::Limits json = TransferLimits::limitsOf(TransferLimits::Kind::Json);
    // Only the limits for JSON requests change, and of those the stall timeout and the body size
    // keep their values.
    TransferLimits::setLimits(TransferLimits::Kind::Json,
                              {json.stallTimeoutMs, json.maxBodyBytes, 5000, 0, 5000});
    // A failing check returns from the function at once; the guard still restores the limits,
    // which the later tests would otherwise inherit.
    const auto restoreLimits =
        qScopeGuard([json] { TransferLimits::setLimits(TransferLimits::Kind::Json, json); });
    const QByteArray current = newestVersionReply(kClientVersion);
    m_service->setReply(kLoginPath, R"({"status":"0","data":{"uid":"42"}})");
    if (failure == QLatin1String("refused"))
        m_service->setReply(kVersionPath, R"({"status":"1","msg":"维护中"})");
    else if (failure == QLatin1String("trickled"))
        m_service->setTrickledReply(kVersionPath, current, 250);
    else
        m_service->setCutReply(kVersionPath, current + "  ", current.size());

    LoginWidget login;
    login.show();
    fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("pw"));
    // The trickled reply uses up its five-second deadline before the box appears, which is as long
    // as QTRY_COMPARE waits by default, hence the longer limit.
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes->shown.size(), 1, 20000);
    QCOMPARE(m_boxes->shown.first().title, QStringLiteral("错误"));
    QCOMPARE(m_boxes->shown.first().text, shown);
    // Changed only after the failure has been seen, so the first check cannot succeed by meeting
    // the good reply.
    m_service->setReply(kVersionPath, current);
    QVERIFY(login.isVisible());
    // The accepted login has already created the main window, which the failed check leaves
    // hidden. The QPointer turns null when that window is deleted, which is checked below.
    QPointer<MainWindow> first = login.mainWindow();
    QVERIFY(first && !first->isVisible());

    fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("pw"));
    QTRY_VERIFY_WITH_TIMEOUT(login.mainWindow() != first && login.mainWindow()->isVisible(), 20000);
    QVERIFY(!login.isVisible());
    // Two of each: pressing again repeats the login itself, not just the version check that
    // failed.
    QCOMPARE(m_service->requests(kLoginPath).size(), 2);
    QCOMPARE(m_service->requests(kVersionPath).size(), 2);
    // The hidden window of the failed check is not left behind.
    QTRY_VERIFY(first.isNull());
    delete login.mainWindow();
}

void TestLoginWidget::secondLoginReply_changesNothing_data()
{
    QTest::addColumn<QString>("secondReplyComes");
    QTest::newRow("while the version is asked") << QStringLiteral("while asked");
    QTest::newRow("after the main window is shown") << QStringLiteral("after shown");
    QTest::newRow("after a failed version check") << QStringLiteral("after failed check");
}

// Enter pressed twice sends the login twice; the first reply enters the main window, and the second
// must leave that window alone, whether it comes before the version check answers or after. After a
// failed check the user logs in again by pressing once more: a late reply to the earlier press
// neither replaces the hidden window nor asks for the version by itself.
void TestLoginWidget::secondLoginReply_changesNothing()
{
    QFETCH(QString, secondReplyComes);
    // Also true for the failed check. It then means only that the version reply is not held back,
    // as no main window is shown in that case.
    const bool afterMainWindowShown = secondReplyComes != QLatin1String("while asked");
    const bool checkFails = secondReplyComes == QLatin1String("after failed check");
    // Each reply waits until the test lets it go: the login replies one by one, the version reply
    // until both login replies are in when they are to come first. The gates outlive the test, as
    // a reply may still wait when a check fails.
    struct Gates
    {
        // Numbers the login requests in the order in which they reach the service.
        QAtomicInt loginsArrived;
        // How many login replies may go out: 1 frees the first, 2 frees the second as well.
        QAtomicInt loginsLetGo;
        QAtomicInt versionLetGo;
    };
    const auto gates = std::make_shared<Gates>();
    gates->versionLetGo.storeRelease(afterMainWindowShown ? 1 : 0);
    // Sleeps without running events, so it relies on the service calling its handlers outside the
    // test's thread, which moves the gates meanwhile. After ten seconds it gives up, so a failed
    // test cannot hold a reply for ever.
    auto waitFor = [](const std::function<bool()>& allowed) {
        QDeadlineTimer deadline(10000);
        while (!allowed() && !deadline.hasExpired())
            QThread::msleep(5);
    };
    m_service->setHandler(kLoginPath, [gates, waitFor](const RecordedRequest&) {
        // fetchAndAddOrdered() returns the old value, so the first request gets 1 and the second
        // 2; the second keeps waiting while loginsLetGo is 1.
        const int mine = gates->loginsArrived.fetchAndAddOrdered(1) + 1;
        waitFor([&] { return gates->loginsLetGo.loadAcquire() >= mine; });
        return QByteArray(R"({"status":"0","data":{"uid":"42"}})");
    });
    m_service->setHandler(kVersionPath, [gates, waitFor, checkFails](const RecordedRequest&) {
        waitFor([&] { return gates->versionLetGo.loadAcquire() != 0; });
        return checkFails ? QByteArray(R"({"status":"1","msg":"维护中"})")
                          : newestVersionReply(kClientVersion);
    });
    g_log.clear();
    // The line on_login() prints is the test's only sign that the second reply was handled, as
    // that reply must have no visible effect. A release build prints it only with this rule.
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
    // Both requests have to be under way before the first reply goes out; otherwise the second
    // press might be handled after the main window exists, which is another case.
    QTRY_COMPARE(m_service->requests(kLoginPath).size(), 2);

    gates->loginsLetGo.storeRelease(1);
    QTRY_VERIFY(login.mainWindow());
    QPointer<MainWindow> entered = login.mainWindow();
    if (checkFails) {
        QTRY_COMPARE(m_boxes->shown.size(), 1);
        gates->loginsLetGo.storeRelease(2);
        QTRY_COMPARE(loginRepliesHandled(), 2);
        // Nothing can be awaited that must not happen: the pause gives an unwanted version request
        // time to reach the service before the requests are counted.
        QTest::qWait(200);
    } else if (afterMainWindowShown) {
        QTRY_VERIFY(entered && entered->isVisible());
        gates->loginsLetGo.storeRelease(2);
        QTRY_COMPARE(loginRepliesHandled(), 2);
    } else {
        gates->loginsLetGo.storeRelease(2);
        QTRY_COMPARE(loginRepliesHandled(), 2);
        // Let go only after both login replies were handled, so the second one is sure to meet a
        // version check still waiting for its answer.
        gates->versionLetGo.storeRelease(1);
        QTRY_VERIFY(login.mainWindow() && login.mainWindow()->isVisible());
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    // Carries out pending deleteLater() calls now, so that a main window already marked for
    // deletion would show as a null pointer in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(entered);
    QCOMPARE(login.mainWindow(), entered.data());
    // Exactly one of the two windows is visible: the login window after a failed check, the main
    // window otherwise.
    QCOMPARE(entered->isVisible(), !checkFails);
    QCOMPARE(login.isVisible(), checkFails);
    QCOMPARE(m_service->requests(kVersionPath).size(), 1);
    QCOMPARE(m_boxes->shown.size(), checkFails ? 1 : 0);
    delete entered;
}

void TestLoginWidget::mainWindowStaysHiddenUntilTheVersionAnswers()
{
    m_service->setReply(kLoginPath, R"({"status":"0","data":{"uid":"42"}})");
    QAtomicInt answer(0);
    // Holds the version reply until the test sets answer, or for ten seconds at most, so the state
    // between login and version can be examined at leisure.
    m_service->setHandler(kVersionPath, [&answer](const RecordedRequest&) {
        QDeadlineTimer deadline(10000);
        while (!answer.loadAcquire() && !deadline.hasExpired())
            QThread::msleep(5);
        return newestVersionReply(kClientVersion);
    });

    LoginWidget login;
    login.show();
    fillAndLogin(login, QStringLiteral("acc"), QStringLiteral("pw"));
    // The request has reached the service but is still unanswered, so the checks that follow see
    // the window in the waiting state.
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
