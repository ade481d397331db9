#include "mainwindow.h"
#include "scriptedservice.h"
#include "testsupport.h"
#include "widgets/loginwidget.h"
#include "widgets/rememberedcredentials.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kHost = QStringLiteral("127.0.0.3");
const QString kLoginPath = QStringLiteral("/vq/app/user/login");

// The file as a successful login with the auto-login box ticked leaves it.
RememberedCredentials rememberTicked(const QString& account, const QString& password)
{
    RememberedCredentials remembered;
    remembered.autoLogin = true;
    remembered.account = account;
    remembered.password = password;
    remembered.save();
    return remembered;
}

} // namespace

// Remembered credentials and the automatic login three seconds after the window is built.
class TestAutoLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tickedAtLastLogin_fillsFieldsAndLogsInOnce();
    void userActionDuringTheDelay_cancelsAutoLogin_data();
    void userActionDuringTheDelay_cancelsAutoLogin();
    void untickedOrMissing_givesEmptyFieldsAndNoTimer_data();
    void untickedOrMissing_givesEmptyFieldsAndNoTimer();
    void successfulLogin_writesTheFileWithoutClearPassword();
    void plainFormPassword_isReadAndRewrittenSealed();
    void passwordThatDoesNotUnseal_isTypedByTheUser();

private:
    void loginAndEnter(LoginWidget& login);

    std::unique_ptr<ScriptedService> m_service;
    std::unique_ptr<TestSupport::WorkingDirectory> m_workDir;
    std::unique_ptr<TestSupport::MessageBoxRecorder> m_boxes;
};

void TestAutoLogin::initTestCase()
{
    TestSupport::useService(kHost);
    m_service = std::make_unique<ScriptedService>(kHost);
    QVERIFY(m_service->isListening());
    m_service->setReply(kLoginPath, R"({"status":"0","data":{"uid":"5"}})");
    m_service->setReply(QStringLiteral("/vq/app/os/version"), R"({"status":"0","data":"1.09"})");
}

void TestAutoLogin::init()
{
    m_workDir = std::make_unique<TestSupport::WorkingDirectory>();
    m_boxes = std::make_unique<TestSupport::MessageBoxRecorder>();
    m_service->clearRequests();
}

void TestAutoLogin::cleanup()
{
    m_boxes.reset();
    m_workDir.reset();
}

void TestAutoLogin::loginAndEnter(LoginWidget& login)
{
    QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("pushButton_login")), Qt::LeftButton);
    QTRY_VERIFY(login.mainWindow() && login.mainWindow()->isVisible());
    delete login.mainWindow();
}

void TestAutoLogin::tickedAtLastLogin_fillsFieldsAndLogsInOnce()
{
    const RememberedCredentials remembered = rememberTicked(QStringLiteral("张三"), QStringLiteral("密码&1"));

    LoginWidget login;
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("lineEdit_account"))->text(), remembered.account);
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("lineEdit_passwd"))->text(), remembered.password);
    QVERIFY(login.findChild<QCheckBox*>(QStringLiteral("checkBox_autoLogin"))->isChecked());
    QTimer* timer = login.autoLoginTimer();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 3000);
    QVERIFY(m_service->requests(kLoginPath).isEmpty());

    QSignalSpy fired(timer, &QTimer::timeout);
    QVERIFY(fired.wait(10000));
    QTRY_COMPARE(m_service->requests(kLoginPath).size(), 1);
    QCOMPARE(m_service->requests(kLoginPath).first().query.value(QStringLiteral("pwd")), remembered.password);
    QVERIFY(!login.autoLoginTimer());
    QTRY_VERIFY(login.mainWindow() && login.mainWindow()->isVisible());
    QTest::qWait(50);
    QCOMPARE(m_service->requests(kLoginPath).size(), 1);
    delete login.mainWindow();
}

void TestAutoLogin::userActionDuringTheDelay_cancelsAutoLogin_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::newRow("the auto-login box") << QStringLiteral("checkBox_autoLogin");
    QTest::newRow("register") << QStringLiteral("toolButton_register");
    QTest::newRow("reset password") << QStringLiteral("toolButton_change");
    QTest::newRow("login by hand") << QStringLiteral("pushButton_login");
}

void TestAutoLogin::userActionDuringTheDelay_cancelsAutoLogin()
{
    QFETCH(QString, clicked);
    rememberTicked(QStringLiteral("acc"), QStringLiteral("pw"));

    LoginWidget login;
    login.show();
    QPointer<QTimer> timer = login.autoLoginTimer();
    QVERIFY(timer);
    const int delay = timer->remainingTime();
    auto* target = login.findChild<QAbstractButton*>(clicked);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, target->height() / 2));

    QVERIFY(!login.autoLoginTimer());
    QTRY_VERIFY(timer.isNull());
    const int byHand = clicked == QLatin1String("pushButton_login") ? 1 : 0;
    QTRY_COMPARE(m_service->requests(kLoginPath).size(), byHand);
    if (byHand)
        QTRY_VERIFY(login.mainWindow());
    // Past the moment the automatic login was due, it has still not come.
    QTest::qWait(delay + 500);
    QCOMPARE(m_service->requests(kLoginPath).size(), byHand);
    delete login.mainWindow();
}

void TestAutoLogin::untickedOrMissing_givesEmptyFieldsAndNoTimer_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("other group only") << QByteArray("[MsgSender]\nIDS=@ByteArray()\n");
    // Unticked at the last login: the values stay in the file but are not filled in.
    QTest::newRow("unticked") << QByteArray("[LoginWidget]\n%24%40%26%5E%5E%25%23%5E%23=@ByteArray(MA==)\n"
                                            "%26%23%40%26%5E%5E%23=@ByteArray(YWNj)\n");
}

void TestAutoLogin::untickedOrMissing_givesEmptyFieldsAndNoTimer()
{
    QFETCH(QByteArray, file);
    if (!file.isEmpty()) {
        QFile ini(QStringLiteral("fzconfig.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(file);
    }
    LoginWidget login;
    QVERIFY(login.findChild<QLineEdit*>(QStringLiteral("lineEdit_account"))->text().isEmpty());
    QVERIFY(login.findChild<QLineEdit*>(QStringLiteral("lineEdit_passwd"))->text().isEmpty());
    QVERIFY(!login.findChild<QCheckBox*>(QStringLiteral("checkBox_autoLogin"))->isChecked());
    QVERIFY(!login.autoLoginTimer());
}

void TestAutoLogin::successfulLogin_writesTheFileWithoutClearPassword()
{
    const QString password = QStringLiteral("clear-密码-9");
    {
        LoginWidget login;
        login.findChild<QLineEdit*>(QStringLiteral("lineEdit_account"))->setText(QStringLiteral("王五"));
        login.findChild<QLineEdit*>(QStringLiteral("lineEdit_passwd"))->setText(password);
        QTest::mouseClick(login.findChild<QCheckBox*>(QStringLiteral("checkBox_autoLogin")), Qt::LeftButton,
                          {}, QPoint(4, 4));
        loginAndEnter(login);
    }
    QFile ini(QStringLiteral("fzconfig.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray bytes = ini.readAll();
    QVERIFY(bytes.contains("[LoginWidget]"));
    QVERIFY(!bytes.contains(password.toUtf8()));
    QVERIFY(!bytes.contains(password.toLocal8Bit().toBase64()));

    LoginWidget again;
    QCOMPARE(again.findChild<QLineEdit*>(QStringLiteral("lineEdit_account"))->text(), QStringLiteral("王五"));
    QCOMPARE(again.findChild<QLineEdit*>(QStringLiteral("lineEdit_passwd"))->text(), password);
    QVERIFY(again.autoLoginTimer());
}

void TestAutoLogin::plainFormPassword_isReadAndRewrittenSealed()
{
    // Written by hand: Base64 of the local 8-bit bytes, the password not sealed.
    {
        QSettings ini(QStringLiteral("fzconfig.ini"), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("LoginWidget"));
        ini.setValue(QStringLiteral("$@&^^%#^#"), QByteArray("1").toBase64());
        ini.setValue(QStringLiteral("&#@&^^#"), QByteArray("plainuser").toBase64());
        ini.setValue(QStringLiteral("^^&$&^^^$#"), QByteArray("plainpass").toBase64());
    }
    LoginWidget login;
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("lineEdit_passwd"))->text(),
             QStringLiteral("plainpass"));
    loginAndEnter(login);

    QSettings ini(QStringLiteral("fzconfig.ini"), QSettings::IniFormat);
    const QByteArray stored = ini.value(QStringLiteral("LoginWidget/^^&$&^^^$#")).toByteArray();
    QVERIFY(!stored.isEmpty());
    QVERIFY(stored != QByteArray("plainpass").toBase64());
    QCOMPARE(RememberedCredentials::load().password, QStringLiteral("plainpass"));
}

// Sealed for another user or under a lost key: the account stays filled in, the password is typed
// by the user, and no login goes out by itself with the sealed bytes or an empty password.
void TestAutoLogin::passwordThatDoesNotUnseal_isTypedByTheUser()
{
    rememberTicked(QStringLiteral("acc"), QStringLiteral("pw"));
    {
        QSettings ini(QStringLiteral("fzconfig.ini"), QSettings::IniFormat);
        const QString key = QStringLiteral("LoginWidget/^^&$&^^^$#");
        QByteArray sealed = QByteArray::fromBase64(ini.value(key).toByteArray());
        sealed[sealed.size() - 1] = char(sealed.at(sealed.size() - 1) ^ 0x20);
        ini.setValue(key, sealed.toBase64());
    }
    LoginWidget login;
    login.show();
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("lineEdit_account"))->text(), QStringLiteral("acc"));
    auto* password = login.findChild<QLineEdit*>(QStringLiteral("lineEdit_passwd"));
    QCOMPARE(password->text(), QString());
    QVERIFY(login.findChild<QCheckBox*>(QStringLiteral("checkBox_autoLogin"))->isChecked());
    QVERIFY(!login.autoLoginTimer());
    QVERIFY(m_service->requests(kLoginPath).isEmpty());

    password->setText(QStringLiteral("pw"));
    loginAndEnter(login);
    QCOMPARE(m_service->requests(kLoginPath).first().query.value(QStringLiteral("pwd")),
             QStringLiteral("pw"));
    QCOMPARE(RememberedCredentials::load().password, QStringLiteral("pw"));
}

QTEST_MAIN(TestAutoLogin)
#include "test_autologin.moc"
