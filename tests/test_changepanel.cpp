/*
 * Drives a LoginWidget with simulated clicks and keys while a scripted service on a loopback
 * address records what is sent and answers with prepared replies. The service is started once and
 * shared by the tests; init() builds a new window, box recorder and working directory for each
 * test function and data row. A typical test opens the change panel by one of its two links, fills
 * the four fields and submits. It then waits with QTRY_COMPARE, since request and answer pass
 * through the event loop, and checks the recorded request or message box.
 */
#include "scriptedservice.h"
#include "testsupport.h"
#include "widgets/loginwidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Must differ from the address in unreachableService_showsTheNetworkError, where no listener may
// be found.
const QString kHost = QStringLiteral("127.0.0.4");
// Each path serves twice: as the key under which a reply is scripted and as the filter for the
// recorded requests.
const QString kRegisterPath = QStringLiteral("/vq/app/user/register");
const QString kResetPath = QStringLiteral("/vq/app/user/resetPwd");

} // namespace

// Registration and password reset through the change panel of the login window.
class TestChangePanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void mismatchedPasswords_showErrorAndSendNothing();
    void registerAfterReset_clearsFieldsAndSendsRegister();
    void enterInConfirmation_actsLikeFinish();
    void success_returnsToLoginPanelAfterTheBox();
    void refusal_keepsPanelAndFields_data();
    void refusal_keepsPanelAndFields();
    void emptyQq_isSentAsEmptyValue();
    void unreachableService_showsTheNetworkError_data();
    void unreachableService_showsTheNetworkError();
    void keyboard_focusFirstFieldEscapeBackEnterSubmits_data();
    void keyboard_focusFirstFieldEscapeBackEnterSubmits();
    void buttonsShowAFocusFrameOnlyWhenReachedWithTab_data();
    void buttonsShowAFocusFrameOnlyWhenReachedWithTab();
    void qqRow_linesUpWithTheOtherRows();

private:
    // Searches the whole widget tree of the window by object name. Name and type must both match
    // an existing widget, because findChild() gives null otherwise and the callers use the result
    // directly.
    template <typename T> T* child(const char* name) const
    {
        return m_login->findChild<T*>(QLatin1String(name));
    }
    void fill(const QString& account, const QString& qq, const QString& password,
              const QString& confirmation);

    // Outlives the single tests, unlike the three members below, so its replies and recorded
    // requests carry over until init() resets them.
    std::unique_ptr<ScriptedService> m_service;
    std::unique_ptr<TestSupport::WorkingDirectory> m_workDir;
    std::unique_ptr<TestSupport::MessageBoxRecorder> m_boxes;
    std::unique_ptr<LoginWidget> m_login;
};

void TestChangePanel::initTestCase()
{
    TestSupport::useService(kHost);
    m_service = std::make_unique<ScriptedService>(kHost);
    // A failure here makes Qt Test skip all the test functions, which could not get an answer
    // anyway.
    QVERIFY(m_service->isListening());
}

void TestChangePanel::init()
{
    // Directory and box recorder stand before the window is built and go after it in cleanup(), so
    // the window lives wholly within them.
    m_workDir = std::make_unique<TestSupport::WorkingDirectory>();
    m_boxes = std::make_unique<TestSupport::MessageBoxRecorder>();
    // Tests compare the number of requests with exactly 1, so those of the test before must not be
    // counted.
    m_service->clearRequests();
    // Success is the starting point for both paths. This also undoes the replies that
    // refusal_keepsPanelAndFields sets. The text under "data" is what
    // success_returnsToLoginPanelAfterTheBox expects in the box.
    m_service->setReply(kRegisterPath, R"({"status":"0","data":"注册成功"})");
    m_service->setReply(kResetPath, R"({"status":"0","data":"密码已重置"})");
    m_login = std::make_unique<LoginWidget>();
    // Without this the isVisible() checks on the panels would fail, as a child counts as visible
    // only when its window is shown.
    m_login->show();
}

void TestChangePanel::cleanup()
{
    // The reverse of the order in init(): the window goes first, while recorder and directory
    // still exist.
    m_login.reset();
    m_boxes.reset();
    m_workDir.reset();
}

// Replaces the contents with setText(), so no key events are sent and the focus stays where it is.
// It submits nothing; a panel must be opened before, since opening one empties the fields.
void TestChangePanel::fill(const QString& account, const QString& qq, const QString& password,
                           const QString& confirmation)
{
    child<QLineEdit>("lineEdit_changed_account")->setText(account);
    child<QLineEdit>("lineEdit_change_qq")->setText(qq);
    child<QLineEdit>("lineEdit_changed_passwd")->setText(password);
    child<QLineEdit>("lineEdit_changed_confirm")->setText(confirmation);
}

void TestChangePanel::mismatchedPasswords_showErrorAndSendNothing()
{
    QTest::mouseClick(child<QToolButton>("toolButton_register"), Qt::LeftButton);
    // The two passwords differ only in case, so a comparison that ignores case would let them
    // pass.
    fill(QStringLiteral("u"), QStringLiteral("1"), QStringLiteral("Abc"), QStringLiteral("abc"));
    QTest::mouseClick(child<QPushButton>("pushButton_finish"), Qt::LeftButton);

    // Read without waiting: the mismatch has to be reported within the click itself, before any
    // network traffic.
    QCOMPARE(m_boxes->shown.size(), 1);
    QCOMPARE(m_boxes->shown.first().title, QStringLiteral("错误"));
    QCOMPARE(m_boxes->shown.first().text, QStringLiteral("两次输入的密码不一致"));
    // That nothing arrives cannot be waited for as a condition, so the event loop runs for a fixed
    // time in which a request sent by mistake could still reach the service.
    QTest::qWait(100);
    QVERIFY(m_service->requests().isEmpty());
    QCOMPARE(child<QLineEdit>("lineEdit_changed_passwd")->text(), QStringLiteral("Abc"));
}

void TestChangePanel::registerAfterReset_clearsFieldsAndSendsRegister()
{
    // Opens the reset form first, so that there is typed text and another mode to be left behind.
    QTest::mouseClick(child<QToolButton>("toolButton_change"), Qt::LeftButton);
    QVERIFY(child<QWidget>("widget_changed")->isVisible());
    QVERIFY(!child<QWidget>("widget_login")->isVisible());
    QCOMPARE(child<QLabel>("label_title")->text(), QStringLiteral("重置密码"));
    fill(QStringLiteral("typed"), QStringLiteral("9"), QStringLiteral("x"), QStringLiteral("x"));

    // Goes from the reset form straight to registration, with no step back to the login panel
    // between. Title, contents and target path must all change over.
    QTest::mouseClick(child<QToolButton>("toolButton_register"), Qt::LeftButton);
    QCOMPARE(child<QLabel>("label_title")->text(), QStringLiteral("用户注册"));
    // The field's name is passed on as the failure message, which tells which of the four was not
    // emptied.
    for (const char* field : {"lineEdit_changed_account", "lineEdit_change_qq", "lineEdit_changed_passwd",
                              "lineEdit_changed_confirm"})
        QVERIFY2(child<QLineEdit>(field)->text().isEmpty(), field);

    // These values check the encoding of the query. An unescaped "&" would split "p&w", so that
    // pwd arrived as "p" beside a stray item "w"; the Chinese name shows that text beyond ASCII
    // comes through whole.
    fill(QStringLiteral("新用户"), QStringLiteral("12345"), QStringLiteral("p&w"), QStringLiteral("p&w"));
    QTest::mouseClick(child<QPushButton>("pushButton_finish"), Qt::LeftButton);
    QTRY_COMPARE(m_service->requests(kRegisterPath).size(), 1);
    const RecordedRequest request = m_service->requests(kRegisterPath).first();
    // The request is a POST, yet its values are looked up in the URL's query, not in a body.
    QCOMPARE(request.method, QStringLiteral("POST"));
    QCOMPARE(request.query.value(QStringLiteral("username")), QStringLiteral("新用户"));
    QCOMPARE(request.query.value(QStringLiteral("appId")), QStringLiteral("10"));
    QCOMPARE(request.query.value(QStringLiteral("pwd")), QStringLiteral("p&w"));
    QCOMPARE(request.query.value(QStringLiteral("qq")), QStringLiteral("12345"));
    // The reset mode opened at the start must leave no trace in what is sent.
    QVERIFY(m_service->requests(kResetPath).isEmpty());
}

void TestChangePanel::enterInConfirmation_actsLikeFinish()
{
    QTest::mouseClick(child<QToolButton>("toolButton_change"), Qt::LeftButton);
    fill(QStringLiteral("u"), QStringLiteral("1"), QStringLiteral("p"), QStringLiteral("p"));
    // The key goes directly to the confirmation field, whether or not it has the focus; the way
    // there by Tab is covered by the keyboard test.
    QTest::keyClick(child<QLineEdit>("lineEdit_changed_confirm"), Qt::Key_Return);
    QTRY_COMPARE(m_service->requests(kResetPath).size(), 1);
}

void TestChangePanel::success_returnsToLoginPanelAfterTheBox()
{
    bool changePanelVisibleDuringBox = false;
    // This hook appends to the recorder's list itself, so the count below still works, and notes
    // the panel's state at the moment the box comes up, which can't be read afterwards. It refers
    // to a local variable, so the box must come before the function ends; the wait below sees to
    // that.
    MessageBox::setHook([&](const MessageBox::Shown& box) {
        m_boxes->shown.append(box);
        changePanelVisibleDuringBox = child<QWidget>("widget_changed")->isVisible();
    });
    QTest::mouseClick(child<QToolButton>("toolButton_register"), Qt::LeftButton);
    fill(QStringLiteral("u"), QStringLiteral("1"), QStringLiteral("p"), QStringLiteral("p"));
    QTest::mouseClick(child<QPushButton>("pushButton_finish"), Qt::LeftButton);

    QTRY_COMPARE(m_boxes->shown.size(), 1);
    QCOMPARE(m_boxes->shown.first().title, QStringLiteral("信息"));
    QCOMPARE(m_boxes->shown.first().text, QStringLiteral("注册成功"));
    // Together with the next two checks this fixes the order: box first, then the change of panel.
    // Those two have no wait of their own, so the change must follow in the same round of event
    // handling as the box.
    QVERIFY(changePanelVisibleDuringBox);
    QVERIFY(child<QWidget>("widget_login")->isVisible());
    QVERIFY(!child<QWidget>("widget_changed")->isVisible());
}

void TestChangePanel::refusal_keepsPanelAndFields_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("shown");
    // The tags have to reach the box as they were sent, neither stripped nor escaped.
    QTest::newRow("service message, plain text")
        << QByteArray(R"({"status":"1","msg":"<i>QQ号不匹配</i>"})") << QStringLiteral("<i>QQ号不匹配</i>");
    // As at the login, a reply without a message tells of a network error.
    QTest::newRow("not json") << QByteArray("oops") << QStringLiteral("网络异常错误，请稍后再试!");
    // Valid JSON with an empty msg counts as having no message, so it ends in the same text as the
    // unreadable reply above.
    QTest::newRow("empty message") << QByteArray(R"({"status":"1","msg":""})")
                                   << QStringLiteral("网络异常错误，请稍后再试!");
}

void TestChangePanel::refusal_keepsPanelAndFields()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, shown);
    // Replaces the success reply from init(), which puts it back before the next row.
    m_service->setReply(kResetPath, reply);
    QTest::mouseClick(child<QToolButton>("toolButton_change"), Qt::LeftButton);
    fill(QStringLiteral("u"), QStringLiteral("1"), QStringLiteral("p"), QStringLiteral("p"));
    QTest::mouseClick(child<QPushButton>("pushButton_finish"), Qt::LeftButton);

    QTRY_COMPARE(m_boxes->shown.size(), 1);
    QCOMPARE(m_boxes->shown.first().title, QStringLiteral("错误"));
    QCOMPARE(m_boxes->shown.first().text, shown);
    QVERIFY(child<QWidget>("widget_changed")->isVisible());
    // The first and the last field stand for the four: after a refusal the user can correct the
    // input without typing it anew.
    QCOMPARE(child<QLineEdit>("lineEdit_changed_account")->text(), QStringLiteral("u"));
    QCOMPARE(child<QLineEdit>("lineEdit_changed_confirm")->text(), QStringLiteral("p"));
}

void TestChangePanel::emptyQq_isSentAsEmptyValue()
{
    QTest::mouseClick(child<QToolButton>("toolButton_register"), Qt::LeftButton);
    fill(QStringLiteral("u"), QString(), QStringLiteral("p"), QStringLiteral("p"));
    QTest::mouseClick(child<QPushButton>("pushButton_finish"), Qt::LeftButton);
    QTRY_COMPARE(m_service->requests(kRegisterPath).size(), 1);
    const RecordedRequest request = m_service->requests(kRegisterPath).first();
    // The raw text is needed here because a parsed query gives an empty value both for "qq=" and
    // for a missing qq. This check also holds qq to the last place in the query.
    QVERIFY(request.rawQuery.endsWith("&qq="));
    QVERIFY(request.query.contains(QStringLiteral("qq")));
}

void TestChangePanel::unreachableService_showsTheNetworkError_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("registration") << QStringLiteral("toolButton_register");
    QTest::newRow("password reset") << QStringLiteral("toolButton_change");
}

void TestChangePanel::unreachableService_showsTheNetworkError()
{
    QFETCH(QString, opener);
    // The window was built in init() with kHost in force, so this takes effect only because the
    // host is looked up when the request is sent.
    TestSupport::useService(QStringLiteral("127.0.0.9")); // nothing listens there
    QTest::mouseClick(m_login->findChild<QToolButton*>(opener), Qt::LeftButton);
    fill(QStringLiteral("u"), QStringLiteral("1"), QStringLiteral("p"), QStringLiteral("p"));
    QTest::mouseClick(child<QPushButton>("pushButton_finish"), Qt::LeftButton);

    QTRY_COMPARE(m_boxes->shown.size(), 1);
    // Put back before the checks below, since a failed check leaves the function at once and the
    // address is shared with the tests that follow.
    TestSupport::useService(kHost);
    QCOMPARE(m_boxes->shown.first().title, QStringLiteral("错误"));
    QCOMPARE(m_boxes->shown.first().text, QStringLiteral("网络异常错误，请稍后再试!"));
    QVERIFY(child<QWidget>("widget_changed")->isVisible());
}

void TestChangePanel::keyboard_focusFirstFieldEscapeBackEnterSubmits_data()
{
    // Each link is paired with the path its form must send to, so both modes go through the same
    // keys.
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("path");
    QTest::newRow("registration") << QStringLiteral("toolButton_register") << kRegisterPath;
    QTest::newRow("password reset") << QStringLiteral("toolButton_change") << kResetPath;
}

void TestChangePanel::keyboard_focusFirstFieldEscapeBackEnterSubmits()
{
    QFETCH(QString, opener);
    QFETCH(QString, path);
    m_login->activateWindow();
    // QApplication::focusWidget() is null while no window is active, and the keys below are sent
    // to whatever it returns.
    QVERIFY(QTest::qWaitForWindowActive(m_login.get()));
    auto* open = m_login->findChild<QToolButton*>(opener);

    // The first keys typed after opening land in the first field.
    QTest::mouseClick(open, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("lineEdit_changed_account"));
    // Sent to the focused widget rather than to a named field, so that the text lands where a
    // user's typing would.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("new"));
    QCOMPARE(child<QLineEdit>("lineEdit_changed_account")->text(), QStringLiteral("new"));

    // Escape goes back to the login panel, ready for the account.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(child<QWidget>("widget_login")->isVisible());
    QVERIFY(!child<QWidget>("widget_changed")->isVisible());
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("lineEdit_account"));
    // On the login panel Escape changes nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(child<QWidget>("widget_login")->isVisible());
    // A QDialog closes on Escape by default; the login window has to stay open.
    QVERIFY(m_login->isVisible());

    // Tab leads through the fields; Enter in the last one submits.
    QTest::mouseClick(open, Qt::LeftButton);
    // Account, QQ and password in turn, each left with Tab. A wrong tab order would put a text
    // under another parameter in the request checked below.
    for (const QString& typed : {QStringLiteral("u"), QStringLiteral("123"), QStringLiteral("p")}) {
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("lineEdit_changed_confirm"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("p"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(m_service->requests(path).size(), 1);
    const RecordedRequest request = m_service->requests(path).first();
    // Also shows that the "new" typed before Escape is gone: left in the field, it would keep the
    // name from being exactly "u".
    QCOMPARE(request.query.value(QStringLiteral("username")), QStringLiteral("u"));
    QCOMPARE(request.query.value(QStringLiteral("qq")), QStringLiteral("123"));
    QCOMPARE(request.query.value(QStringLiteral("pwd")), QStringLiteral("p"));
}

void TestChangePanel::buttonsShowAFocusFrameOnlyWhenReachedWithTab_data()
{
    QTest::addColumn<QString>("button");
    // Tells whether the change panel has to be opened first, because a button on a hidden panel
    // can't take the focus.
    QTest::addColumn<bool>("onChangePanel");
    QTest::newRow("login") << QStringLiteral("pushButton_login") << false;
    QTest::newRow("reset password link") << QStringLiteral("toolButton_change") << false;
    QTest::newRow("register link") << QStringLiteral("toolButton_register") << false;
    QTest::newRow("finish") << QStringLiteral("pushButton_finish") << true;
    QTest::newRow("back link") << QStringLiteral("toolButton") << true;
}

void TestChangePanel::buttonsShowAFocusFrameOnlyWhenReachedWithTab()
{
    QFETCH(QString, button);
    QFETCH(bool, onChangePanel);
    m_login->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_login.get()));
    if (onChangePanel)
        QTest::mouseClick(child<QToolButton>("toolButton_register"), Qt::LeftButton);
    // Looked up by the common base class, since the rows name both push buttons and tool buttons.
    auto* target = m_login->findChild<QAbstractButton*>(button);
    // The reference picture, taken before the button is touched; the later ones are compared with
    // it pixel by pixel.
    const QImage unfocused = target->grab().toImage();

    // A click leaves the button looking as before.
    QTest::mousePress(target, Qt::LeftButton);
    // Checked while the button is still down, because Qt gives focus by click at the press, not at
    // the release.
    QVERIFY(!target->hasFocus());
    // Let go outside, which clicks nothing.
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(-10, -10));

    // Reached with Tab, it is framed.
    for (int i = 0; i < 20 && !target->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(target->hasFocus());
    QVERIFY(target->grab().toImage() != unfocused);
    QTest::keyClick(target, Qt::Key_Tab);
    QVERIFY(!target->hasFocus());
    // Equality down to the pixel also shows that the press above left no pressed look behind.
    QCOMPARE(target->grab().toImage(), unfocused);
}

// The QQ row's caption and field stand where those of the rows above and below stand.
void TestChangePanel::qqRow_linesUpWithTheOtherRows()
{
    QTest::mouseClick(child<QToolButton>("toolButton_register"), Qt::LeftButton);
    // Positions are read only once the window is exposed, when the layouts have placed the
    // widgets.
    QVERIFY(QTest::qWaitForWindowExposed(m_login.get()));
    auto* panel = child<QWidget>("widget_changed");
    // Positions are taken relative to the panel, so that widgets with different parents can be
    // compared.
    const auto left = [panel](QWidget* widget) { return widget->mapTo(panel, QPoint(0, 0)).x(); };
    // For a QRect the right edge is left + width - 1; as both sides are measured this way, the
    // comparison holds.
    const auto right = [panel](QWidget* widget) {
        return widget->mapTo(panel, widget->rect().topRight()).x();
    };
    // The QQ icon is the wider one: it ends where the others end.
    QCOMPARE(right(child<QLabel>("label_13")), right(child<QLabel>("label_7")));
    QCOMPARE(left(child<QLabel>("label_14")), left(child<QLabel>("label_8")));
    QCOMPARE(left(child<QLineEdit>("lineEdit_change_qq")),
             left(child<QLineEdit>("lineEdit_changed_account")));
    // With equal left edges, equal widths mean that the right edges line up too.
    QCOMPARE(child<QLineEdit>("lineEdit_change_qq")->width(),
             child<QLineEdit>("lineEdit_changed_account")->width());
}

QTEST_MAIN(TestChangePanel)
#include "test_changepanel.moc"
