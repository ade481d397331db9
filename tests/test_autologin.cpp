#include "mainwindow.h"
#include "quenfoldversion.h"
#include "scriptedservice.h"
#include "testsupport.h"
#include "widgets/loginwidget.h"
#include "workingfolder/rememberedcredentials.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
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
    // Must happen before the LoginWidget under test is built, as the widget takes its fields from
    // the file at that point.
    remembered.save();
    return remembered;
}

} // namespace

// Remembered credentials and the automatic login three seconds after the window is built.
class TestAutoLogin : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the program, whereas init and cleanup surround every test and, in data-driven
    // tests, every row.
    void initTestCase();
    void init();
    void cleanup();

    void tickedAtLastLogin_fillsFieldsAndLogsInOnce();
    void userActionDuringTheDelay_cancelsAutoLogin_data();
    void userActionDuringTheDelay_cancelsAutoLogin();
    void toolTipSpeaksOfAutoLoginOnlyWhileTicked();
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
    m_service->setReply(QStringLiteral("/vq/app/os/version"),
                        R"({"status":"0","data":")" QUENFOLD_VERSION R"("})");
}

void TestAutoLogin::init()
{
    m_workDir = std::make_unique<TestSupport::WorkingDirectory>();
    m_boxes = std::make_unique<TestSupport::MessageBoxRecorder>();
    m_service->clearRequests();
}

void TestAutoLogin::cleanup()
{
    // Released here and not by the assignment in the next init: that would set the new recorder's
    // hook first and then have the old recorder's destructor remove it.
    m_boxes.reset();
    // The same order matters here: a new directory made while the old object lives would be left
    // again when the old one restores its previous path.
    m_workDir.reset();
}

void TestAutoLogin::loginAndEnter(LoginWidget& login)
{
    // Presses the login button and waits until the reply has opened the main window. The caller
    // must have filled in the fields. A failed check leaves only this helper, so the calling test
    // still runs on, though it is marked as failed.
    QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("pushButton_login")), Qt::LeftButton);
    QTRY_VERIFY(login.mainWindow() && login.mainWindow()->isVisible());
    // Ends the main window before cleanup removes the working directory it was opened in.
    delete login.mainWindow();
}

void TestAutoLogin::tickedAtLastLogin_fillsFieldsAndLogsInOnce()
{
    // Chinese text and an "&" show that both values survive the file and that the password
    // survives the query string, where a bare "&" would split it.
    const RememberedCredentials remembered = rememberTicked(QStringLiteral("张三"), QStringLiteral("密码&1"));

    LoginWidget login;
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("lineEdit_account"))->text(), remembered.account);
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("lineEdit_passwd"))->text(), remembered.password);
    QVERIFY(login.findChild<QCheckBox*>(QStringLiteral("checkBox_autoLogin"))->isChecked());
    // The QPointer turns null when the timer object is destroyed, which the accessor alone would
    // not show.
    QPointer<QTimer> timer = login.autoLoginTimer();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(m_service->requests(kLoginPath).isEmpty());
    auto* countdown = login.findChild<QLabel*>(QStringLiteral("label_autoLoginCountdown"));
    QCOMPARE(countdown->text(), QStringLiteral("3秒后自动登录"));

    // The window counts the seconds down; the last one presses the login.
    QSignalSpy fired(timer.data(), &QTimer::timeout);
    // Waits for one real tick, with ten seconds as the upper limit. The two remaining steps are
    // called directly, so the test need not sit through them.
    QVERIFY(fired.wait(10000));
    QCOMPARE(countdown->text(), QStringLiteral("2秒后自动登录"));
    // Called by name on the same thread, so the step is complete when invokeMethod returns. The
    // result is checked because a renamed slot would make the call fail at run time, not at
    // compile time.
    QVERIFY(QMetaObject::invokeMethod(&login, "countDownAutoLogin"));
    QCOMPARE(countdown->text(), QStringLiteral("1秒后自动登录"));
    QVERIFY(m_service->requests(kLoginPath).isEmpty());
    QVERIFY(QMetaObject::invokeMethod(&login, "countDownAutoLogin"));
    QVERIFY(countdown->text().isEmpty());
    // The widget gives up its timer at once, but the object itself may be destroyed later by the
    // event loop, hence the retrying check that follows.
    QVERIFY(!login.autoLoginTimer());
    QTRY_VERIFY(timer.isNull());
    QTRY_COMPARE(m_service->requests(kLoginPath).size(), 1);
    QCOMPARE(m_service->requests(kLoginPath).first().query.value(QStringLiteral("pwd")), remembered.password);
    QVERIFY(!login.autoLoginTimer());
    QTRY_VERIFY(login.mainWindow() && login.mainWindow()->isVisible());
    // Leaves time for a second request to arrive before the count is taken again; without it, a
    // repeated login could go unnoticed.
    QTest::qWait(50);
    QCOMPARE(m_service->requests(kLoginPath).size(), 1);
    delete login.mainWindow();
}

void TestAutoLogin::userActionDuringTheDelay_cancelsAutoLogin_data()
{
    // target is the object name of the widget acted on. An empty typed means a mouse click, and
    // account is the text expected in the account field afterwards, so typing "2" after "acc"
    // expects "acc2".
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("account");
    QTest::newRow("the auto-login box") << QStringLiteral("checkBox_autoLogin") << QString() << "acc";
    QTest::newRow("register") << QStringLiteral("toolButton_register") << QString() << "acc";
    QTest::newRow("reset password") << QStringLiteral("toolButton_change") << QString() << "acc";
    QTest::newRow("login by hand") << QStringLiteral("pushButton_login") << QString() << "acc";
    // The user is correcting what the automatic login would send.
    QTest::newRow("click into the account") << QStringLiteral("lineEdit_account") << QString() << "acc";
    QTest::newRow("click into the password") << QStringLiteral("lineEdit_passwd") << QString() << "acc";
    QTest::newRow("typing in the account") << QStringLiteral("lineEdit_account") << "2"
                                           << "acc2";
    // "\b" stands for the Backspace key. It changes only the password, so the account is still
    // "acc".
    QTest::newRow("erasing in the password") << QStringLiteral("lineEdit_passwd") << "\b"
                                             << "acc";
}

void TestAutoLogin::userActionDuringTheDelay_cancelsAutoLogin()
{
    QFETCH(QString, target);
    QFETCH(QString, typed);
    QFETCH(QString, account);
    rememberTicked(QStringLiteral("acc"), QStringLiteral("pw"));

    LoginWidget login;
    login.show();
    QPointer<QTimer> timer = login.autoLoginTimer();
    QVERIFY(timer);
    auto* countdown = login.findChild<QLabel*>(QStringLiteral("label_autoLoginCountdown"));
    QVERIFY(!countdown->text().isEmpty());
    auto* widget = login.findChild<QWidget*>(target);
    QVERIFY(widget);
    if (typed.isEmpty()) {
        // Clicks near the left edge, at half height, where a check box has its indicator; the
        // centre of a wide box may lie outside the area that reacts.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
    } else {
        auto* field = qobject_cast<QLineEdit*>(widget);
        // Puts the cursor at the end and drops any selection, so that a key adds or erases one
        // character and does not replace the whole text.
        field->setCursorPosition(field->text().size());
        if (typed == QLatin1String("\b"))
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, typed);
    }

    // Checked without retrying: the action itself must cancel the countdown, before any further
    // events are processed.
    QVERIFY(!login.autoLoginTimer());
    QTRY_VERIFY(timer.isNull());
    QVERIFY(countdown->text().isEmpty());
    const bool byHand = target == QLatin1String("pushButton_login");
    const bool boxClicked = target == QLatin1String("checkBox_autoLogin");
    // Only a click on the box unticks it; the other actions stop this one automatic login and
    // leave the setting as it was.
    QCOMPARE(login.findChild<QCheckBox*>(QStringLiteral("checkBox_autoLogin"))->isChecked(), !boxClicked);
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("lineEdit_account"))->text(), account);
    // Pressing the button by hand must send exactly one login, not a second one from the
    // countdown.
    QTRY_COMPARE(m_service->requests(kLoginPath).size(), byHand ? 1 : 0);
    if (byHand)
        QTRY_VERIFY(login.mainWindow());
    // Without a login by hand there is no main window, and deleting null does nothing.
    delete login.mainWindow();
}

void TestAutoLogin::toolTipSpeaksOfAutoLoginOnlyWhileTicked()
{
    LoginWidget login;
    auto* button = login.findChild<QPushButton*>(QStringLiteral("pushButton_login"));
    auto* box = login.findChild<QCheckBox*>(QStringLiteral("checkBox_autoLogin"));
    QVERIFY(button->toolTip().isEmpty());
    // Changed in code and not by a click, so the tool tip has to follow the state of the box,
    // whatever changed it.
    box->setChecked(true);
    QVERIFY(button->toolTip().contains(QStringLiteral("3秒后自动登录")));
    box->setChecked(false);
    QVERIFY(button->toolTip().isEmpty());

    rememberTicked(QStringLiteral("acc"), QStringLiteral("pw"));
    // A second widget, built after the file was written, shows that the tool tip is also right
    // when the tick comes from the file and nobody touches the box.
    LoginWidget remembered;
    QVERIFY(remembered.findChild<QPushButton*>(QStringLiteral("pushButton_login"))
                ->toolTip()
                .contains(QStringLiteral("3秒后自动登录")));
}

void TestAutoLogin::untickedOrMissing_givesEmptyFieldsAndNoTimer_data()
{
    QTest::addColumn<QByteArray>("file");
    // An empty value means that no file is written at all, unlike the next row, where the file
    // exists but lacks the login group.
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
        // The file object ends with this block, which flushes and closes it before the LoginWidget
        // reads the same path.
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
        // The first widget is gone before the file is examined, so the second one can have the
        // values from the file alone.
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
    // Base64 of the local 8-bit bytes is the unsealed form the client also accepts, so finding it
    // here would mean that the password was merely encoded.
    QVERIFY(!bytes.contains(password.toLocal8Bit().toBase64()));

    // Proves that the stored form can be turned back: a new widget shows the same password and
    // starts its countdown.
    LoginWidget again;
    QCOMPARE(again.findChild<QLineEdit*>(QStringLiteral("lineEdit_account"))->text(), QStringLiteral("王五"));
    QCOMPARE(again.findChild<QLineEdit*>(QStringLiteral("lineEdit_passwd"))->text(), password);
    QVERIFY(again.autoLoginTimer());
}

void TestAutoLogin::plainFormPassword_isReadAndRewrittenSealed()
{
    // Written by hand: Base64 of the local 8-bit bytes, the password not sealed.
    {
        // The block ends the QSettings object, which writes its values to disk before the widget
        // loads them.
        QSettings ini(QStringLiteral("fzconfig.ini"), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("LoginWidget"));
        ini.setValue(QStringLiteral("$@&^^%#^#"), QByteArray("1").toBase64());
        ini.setValue(QStringLiteral("&#@&^^#"), QByteArray("plainuser").toBase64());
        ini.setValue(QStringLiteral("^^&$&^^^$#"), QByteArray("plainpass").toBase64());
    }
    LoginWidget login;
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("lineEdit_passwd"))->text(),
             QStringLiteral("plainpass"));
    // Reading alone is not what is checked here; the successful login saves the credentials again,
    // and that rewrites the password in sealed form.
    loginAndEnter(login);

    QSettings ini(QStringLiteral("fzconfig.ini"), QSettings::IniFormat);
    const QByteArray stored = ini.value(QStringLiteral("LoginWidget/^^&$&^^^$#")).toByteArray();
    // A missing value would also differ from the Base64 text, so it is ruled out first.
    QVERIFY(!stored.isEmpty());
    QVERIFY(stored != QByteArray("plainpass").toBase64());
    // Together with the check above, this shows that the bytes changed but the password they stand
    // for did not.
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
        // Flips one bit of the last byte, so 0x41 would become 0x61. Length and Base64 form stay
        // valid, so what fails is the unsealing and not the decoding.
        sealed[sealed.size() - 1] = char(sealed.at(sealed.size() - 1) ^ 0x20);
        ini.setValue(key, sealed.toBase64());
    }
    LoginWidget login;
    login.show();
    QCOMPARE(login.findChild<QLineEdit*>(QStringLiteral("lineEdit_account"))->text(), QStringLiteral("acc"));
    auto* password = login.findChild<QLineEdit*>(QStringLiteral("lineEdit_passwd"));
    QCOMPARE(password->text(), QString());
    // The tick survives although no timer runs: a password that cannot be recovered prevents the
    // automatic login without changing the user's choice.
    QVERIFY(login.findChild<QCheckBox*>(QStringLiteral("checkBox_autoLogin"))->isChecked());
    QVERIFY(!login.autoLoginTimer());
    QVERIFY(m_service->requests(kLoginPath).isEmpty());

    password->setText(QStringLiteral("pw"));
    loginAndEnter(login);
    // The first recorded request is the one made by hand, and it carries the typed password.
    QCOMPARE(m_service->requests(kLoginPath).first().query.value(QStringLiteral("pwd")),
             QStringLiteral("pw"));
    // The login has replaced the damaged entry with one that can be read again.
    QCOMPARE(RememberedCredentials::load().password, QStringLiteral("pw"));
}

// Supplies main, which creates the application object and runs the private slots as tests. As the
// class is declared in a source file, its moc output has to be included at the end of that file.
QTEST_MAIN(TestAutoLogin)
#include "test_autologin.moc"
