#include "clock/wakewatch.h"
#include "groupsending.h"
#include "mainwindow.h"
#include "network/networkrequest.h"
#include "network/requestretry.h"
#include "planareafixture.h"
#include "replyjson.h"
#include "widgets/dialog_send.h"
#include "widgets/pushbuttonplanid.h"
#include "workingfolder/sendjob.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

const QString kHost = QStringLiteral("127.0.0.8");
const QString kHistoryPath = QStringLiteral("/VQLot/lot/type/pagelist");
const QString kNextTimePath = QStringLiteral("/vq/app/common/next_time");

// Counts the job markers in the log. A file that can't be opened counts as 0, which is what the
// tests expect before anything is sent.
int jobsInOutbox()
{
    QFile outbox(QStringLiteral("outbox.log"));
    return outbox.open(QIODevice::ReadOnly) ? outbox.readAll().count("--- job ") : 0;
}

} // namespace

// The main window's send action: opening the send dialog with the pressed plans, and sending again
// after every draw while the dialog is sending.
class TestSendAction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noPressedPlan_showsMessageAndNoDialog();
    void dialogGetsPressedPlansInOrderAndTheTabLetter();
    void newDraw_sendsOnceWhileSendingAndNeverWhileIdle_data();
    void newDraw_sendsOnceWhileSendingAndNeverWhileIdle();
    void dialogClosedByEscapeOrClose_isDeletedAndSendsNoMore_data();
    void dialogClosedByEscapeOrClose_isDeletedAndSendsNoMore();
    void resizeWhileSending_keepsSendingThePressedPlans();
    void drawBetweenOpeningAndPressing_sendsTheFreshPlans_data();
    void drawBetweenOpeningAndPressing_sendsTheFreshPlans();
    void planReplyWhileDrawing_leavesOneSendPerDraw();
    void sleepAcrossADraw_showsItAndSendsItOnce();

private:
    // Use this between init() and cleanup(), which open and close the window for each test.
    MainWindow& window() const { return m_plans.window(); }
    // Runs check inside the send dialog's modal loop, then closes the dialog.
    void withSendDialog(const std::function<void(Dialog_Send&)>& check);
    void newDrawCaughtUp();

    TestSupport::PlanAreaFixture m_plans{kHost, 2};
    std::unique_ptr<TestSupport::MessageBoxRecorder> m_boxes;
    // The award number that the scripted plan replies report: 024 at the start of each test, 025
    // once a test lets the plans catch up with the new draw.
    QString m_newestAward;
};

void TestSendAction::initTestCase()
{
    QVERIFY(m_plans.service().isListening());
    // The handler is installed once and reads m_newestAward at each request, so a change takes
    // effect with the next reply. The plan's name is built from the requested id, so id 1 gives
    // 计划1.
    m_plans.setPlanReplies([this](const RecordedRequest& request) {
        const QString name = QStringLiteral("计划%1").arg(request.query.value(QStringLiteral("planInfoId")));
        return ReplyJson::envelope(
            QStringLiteral("0"),
            QJsonArray{ReplyJson::planRow(QStringLiteral("024-026"), name, QStringLiteral("12345"),
                                          m_newestAward, QStringLiteral("2"))});
    });
}

void TestSendAction::init()
{
    // The recorder exists before the window opens and outlives it, as cleanup() closes the window
    // first.
    m_boxes = std::make_unique<TestSupport::MessageBoxRecorder>();
    m_newestAward = QStringLiteral("024");
    m_plans.openWindow();
    // Two targets for the dialog. A send to both still counts as one job in the outbox.
    QVERIFY(TestSupport::writeGroups("群一|11\n群二|22\n"));
}

void TestSendAction::cleanup()
{
    m_plans.closeWindow();
    m_boxes.reset();
}

void TestSendAction::withSendDialog(const std::function<void(Dialog_Send&)>& check)
{
    bool ran = false;
    // Queued before the action is called, as widget_send_clicked() returns only after the dialog
    // has closed; the dialog's own event loop then runs this. A failed QVERIFY inside check
    // returns from check alone, so the click on the close button still follows and the test
    // doesn't hang.
    QTimer::singleShot(0, this, [&] {
        Dialog_Send* dialog = window().sendDialog();
        if (dialog) {
            ran = true;
            check(*dialog);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pushButton_close")),
                              Qt::LeftButton);
        }
    });
    window().widget_send_clicked();
    // Without this flag a dialog that never opened would look like a passed check.
    QVERIFY(ran);
    QVERIFY(!window().sendDialog());
}

// Plays a complete draw: the countdown ends, draw 024 comes out, and the plans are asked for again
// and now report 025. The award must change before the request, or the reply would still be the
// old one and the draw would stay pending.
void TestSendAction::newDrawCaughtUp()
{
    m_plans.countdownEnds();
    m_plans.newDrawArrives(QStringLiteral("20190101024_13579"));
    m_newestAward = QStringLiteral("025");
    window().requestPressedButtonData();
    QTRY_VERIFY(!window().isDrawPending());
}

void TestSendAction::noPressedPlan_showsMessageAndNoDialog()
{
    // No plan is pressed in the fresh window, so one message box is expected in place of the
    // dialog.
    window().widget_send_clicked();
    QCOMPARE(m_boxes->shown.size(), 1);
    QCOMPARE(m_boxes->shown.first().title, QStringLiteral("消息对话框"));
    QCOMPARE(m_boxes->shown.first().text,
             QStringLiteral("没有找到发送的计划.\n请选择需要发送的计划后重试！"));
    QCOMPARE(m_boxes->shown.first().parent, &window());
    QVERIFY(!window().sendDialog());
}

void TestSendAction::dialogGetsPressedPlansInOrderAndTheTabLetter()
{
    // Pressed in reverse, so that the order of pressing can be told from the order of the plans'
    // numbers.
    m_plans.press(QStringLiteral("P2"));
    m_plans.press(QStringLiteral("P1"));
    window().updateType(2);
    // The two plans are requested separately, so the text is complete only when both names are in
    // it.
    QTRY_VERIFY(window().planText().contains(QStringLiteral("计划1")) &&
                window().planText().contains(QStringLiteral("计划2")));
    withSendDialog([](Dialog_Send& dialog) {
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit_plan_name"))->text(),
                 QStringLiteral("C计划"));
        TestSupport::tickAllTargets(dialog);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pushButton_send")), Qt::LeftButton);
        const QString message = dialog.composedText();
        // Needed before the comparison below: a missing 计划2 would give -1 and pass as standing
        // before 计划1.
        QVERIFY(message.indexOf(QStringLiteral("计划2")) >= 0);
        QVERIFY(message.indexOf(QStringLiteral("计划2")) < message.indexOf(QStringLiteral("计划1")));
    });
    // The job may reach the outbox some time after the click, so the count is polled.
    QTRY_COMPARE(jobsInOutbox(), 1);
}

void TestSendAction::newDraw_sendsOnceWhileSendingAndNeverWhileIdle_data()
{
    QTest::addColumn<bool>("sending");
    QTest::newRow("sending") << true;
    QTest::newRow("idle") << false;
}

void TestSendAction::newDraw_sendsOnceWhileSendingAndNeverWhileIdle()
{
    QFETCH(bool, sending);
    m_plans.press(QStringLiteral("P1"));
    QTRY_VERIFY(!window().planText().isEmpty());
    withSendDialog([&](Dialog_Send& dialog) {
        if (sending) {
            TestSupport::tickAllTargets(dialog);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pushButton_send")),
                              Qt::LeftButton);
            // The first job must have arrived before the draw, so that the press and the draw are
            // seen as two separate sends.
            QTRY_COMPARE(jobsInOutbox(), 1);
        }
        newDrawCaughtUp();
        // A further reply after the plans have caught up sends nothing more.
        window().requestPressedButtonData();
        // The polling below stops as soon as the count fits, so an extra job is noticed only if it
        // is given time to arrive first.
        QTest::qWait(300);
        // While sending, one job comes from the press and one from the draw; an idle dialog sends
        // neither.
        QTRY_COMPARE(jobsInOutbox(), sending ? 2 : 0);
        if (sending)
            QVERIFY(dialog.composedText().contains(QStringLiteral("025期")));
    });
    // Waits once more after closing, in case a late job was still on its way.
    QTest::qWait(300);
    QCOMPARE(jobsInOutbox(), sending ? 2 : 0);
}

void TestSendAction::dialogClosedByEscapeOrClose_isDeletedAndSendsNoMore_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<bool>("sending");

    QTest::newRow("Escape while sending") << true << true;
    QTest::newRow("Escape while idle") << true << false;
    QTest::newRow("close() while sending") << false << true;
    QTest::newRow("close() while idle") << false << false;
}

void TestSendAction::dialogClosedByEscapeOrClose_isDeletedAndSendsNoMore()
{
    QFETCH(bool, byEscape);
    QFETCH(bool, sending);
    m_plans.press(QStringLiteral("P1"));
    QTRY_VERIFY(!window().planText().isEmpty());
    // Becomes null when the dialog is deleted, which is how the deletion is observed below.
    QPointer<Dialog_Send> closed;
    // withSendDialog() is not used here because it closes the dialog with its button, and this
    // test needs the other ways out.
    QTimer::singleShot(0, this, [&] {
        closed = window().sendDialog();
        if (!closed)
            return;
        if (sending) {
            TestSupport::tickAllTargets(*closed);
            QTest::mouseClick(closed->findChild<QPushButton*>(QStringLiteral("pushButton_send")),
                              Qt::LeftButton);
        }
        if (byEscape)
            QTest::keyClick(closed.data(), Qt::Key_Escape);
        else
            closed->close();
    });
    window().widget_send_clicked();

    QVERIFY(!window().sendDialog());
    // Polled because the deletion may take place only after the action has returned.
    QTRY_VERIFY(closed.isNull());
    // The job sent before closing has to be finished first; otherwise it could be mistaken for a
    // send caused by the next draw.
    QTRY_COMPARE(jobsInOutbox(), sending ? 1 : 0);
    // A send writes its job before it starts the sender: no job file, no send.
    QFile::remove(QStringLiteral("fzconfig.ini"));
    newDrawCaughtUp();
    QVERIFY(!QFile::exists(QStringLiteral("fzconfig.ini")));

    // The action opens one new dialog, the only one there is.
    withSendDialog([&](Dialog_Send& dialog) {
        // Comparing the whole list shows that the old dialog is gone from the window as well as
        // that a new one is there.
        QCOMPARE(window().findChildren<Dialog_Send*>(), QList<Dialog_Send*>{&dialog});
        // Sending must not carry over from the closed dialog.
        QVERIFY(!dialog.sending);
    });
}

// The window is laid out when it is first shown; a later resize (the window manager laying it out
// again, a screen of another scale) keeps the pressed plans, so sending goes on at the next draw.
void TestSendAction::resizeWhileSending_keepsSendingThePressedPlans()
{
    m_plans.press(QStringLiteral("P1"));
    QTRY_VERIFY(!window().planText().isEmpty());
    const QString planText = window().planText();
    withSendDialog([&](Dialog_Send& dialog) {
        TestSupport::tickAllTargets(dialog);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pushButton_send")), Qt::LeftButton);
        QTRY_COMPARE(jobsInOutbox(), 1);
        QVERIFY(QFile::remove(QStringLiteral("fzconfig.ini")));

        window().resize(window().width(), window().height() - 30);
        QVERIFY(TestSupport::planButton(window(), QStringLiteral("P1"))->isPressed());
        QCOMPARE(window().planText(), planText);
        QVERIFY(dialog.sending);

        newDrawCaughtUp();
        QTRY_COMPARE(jobsInOutbox(), 2);
        const QString sent = SendJob::read().message;
        QVERIFY2(sent.contains(QStringLiteral("计划1")) && sent.contains(QStringLiteral("025期")),
                 qPrintable(sent));
    });
    QCOMPARE(jobsInOutbox(), 2);
}

void TestSendAction::drawBetweenOpeningAndPressing_sendsTheFreshPlans_data()
{
    QTest::addColumn<bool>("caughtUpBeforePress");
    QTest::newRow("plans caught up before the press") << true;
    QTest::newRow("plans still refreshing at the press") << false;
}

// "发送" sends the plans and the draw shown when it is pressed, not those of the dialog's opening;
// while the plans are still refreshed after a draw it waits for them, and sends once.
void TestSendAction::drawBetweenOpeningAndPressing_sendsTheFreshPlans()
{
    QFETCH(bool, caughtUpBeforePress);
    m_plans.press(QStringLiteral("P1"));
    QTRY_VERIFY(!window().planText().isEmpty());
    withSendDialog([&](Dialog_Send& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("checkBox_3"))->setChecked(true);
        m_plans.countdownEnds();
        m_plans.newDrawArrives(QStringLiteral("20190101024_13579"));
        m_newestAward = QStringLiteral("025");
        if (caughtUpBeforePress) {
            window().requestPressedButtonData();
            QTRY_VERIFY(!window().isDrawPending());
        }
        TestSupport::tickAllTargets(dialog);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pushButton_send")), Qt::LeftButton);
        QVERIFY(dialog.sending);
        if (!caughtUpBeforePress) {
            QTest::qWait(300);
            QCOMPARE(jobsInOutbox(), 0);
            window().requestPressedButtonData();
        }
        QTRY_COMPARE(jobsInOutbox(), 1);
        const QString sent = SendJob::read().message;
        QVERIFY2(sent.contains(QStringLiteral("025期 未开奖")) &&
                     !sent.contains(QStringLiteral("024期 未开奖")),
                 qPrintable(sent));
        QVERIFY2(sent.contains(QStringLiteral("第【20190101024】期")), qPrintable(sent));
        window().requestPressedButtonData();
        QTest::qWait(300);
    });
    QCOMPARE(jobsInOutbox(), 1);
}

// A plan reply that comes while the draw is announced but not yet out is no catch-up with it: the
// draw, once out and caught up with, sends once, with its fresh plans.
void TestSendAction::planReplyWhileDrawing_leavesOneSendPerDraw()
{
    m_plans.press(QStringLiteral("P1"));
    QTRY_VERIFY(!window().planText().isEmpty());
    withSendDialog([&](Dialog_Send& dialog) {
        TestSupport::tickAllTargets(dialog);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pushButton_send")), Qt::LeftButton);
        QTRY_COMPARE(jobsInOutbox(), 1);
        m_plans.countdownEnds();
        const int asked = m_plans.planRequests().size();
        window().requestPressedButtonData();
        QTRY_COMPARE(m_plans.planRequests().size(), asked + 1);
        QTest::qWait(300);
        QCOMPARE(jobsInOutbox(), 1);

        m_plans.newDrawArrives(QStringLiteral("20190101024_13579"));
        m_newestAward = QStringLiteral("025");
        window().requestPressedButtonData();
        QTRY_COMPARE(jobsInOutbox(), 2);
        QVERIFY(SendJob::read().message.contains(QStringLiteral("025期")));
        window().requestPressedButtonData();
        QTest::qWait(300);
    });
    QCOMPARE(jobsInOutbox(), 2);
}

// Asleep across a draw: on waking the client finds the draw, shows it, sends its fresh plans once and
// counts to the next draw as the service tells.
void TestSendAction::sleepAcrossADraw_showsItAndSendsItOnce()
{
    TestSupport::MovableClock clock;
    const qint64 drawMs = clock.nowMs() + 60000;
    const QString drawn = QStringLiteral("20190101024_13579");
    const auto now = clock.reader();
    m_plans.service().setHandler(kHistoryPath, [now, drawMs, drawn](const RecordedRequest& request) {
        QVector<ReplyJson::Draw> draws{{"20190101023", "54321"}, {"20190101022", "11111"}};
        if (now() >= drawMs)
            draws.prepend({drawn.left(11), drawn.mid(12)});
        const bool poll = request.query.value(QStringLiteral("PageSize")) == QLatin1String("1");
        return ReplyJson::history(poll ? draws.mid(0, 1) : draws.mid(0, 2));
    });
    m_plans.service().setHandler(kNextTimePath, [now, drawMs](const RecordedRequest&) {
        const qint64 nextMs = now() < drawMs ? drawMs : drawMs + 600000;
        return ReplyJson::envelope(0, int((nextMs - now() + 999) / 1000));
    });
    // The window's first history found no service: its retry finds the one scripted here.
    QSignalSpy times(window().hub(), &NetWorkRequest::getTimeSecond);
    window().hub()->findChild<RequestRetry*>(QStringLiteral("historyRetry"))->retryNow();
    QVERIFY(times.wait(10000));
    m_plans.press(QStringLiteral("P1"));
    QTRY_VERIFY(!window().planText().isEmpty());
    withSendDialog([&](Dialog_Send& dialog) {
        TestSupport::tickAllTargets(dialog);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pushButton_send")), Qt::LeftButton);
        QTRY_COMPARE(jobsInOutbox(), 1);

        // Asleep for 90 s: the draw fell 30 s ago, and the plans have caught up with it.
        clock.advance(90000);
        m_newestAward = QStringLiteral("025");
        window().wakeWatch()->tick();
        QTRY_COMPARE(window().drawList().first(), drawn);
        QTRY_COMPARE(jobsInOutbox(), 2);
        QVERIFY(SendJob::read().message.contains(QStringLiteral("025期")));
        QTRY_COMPARE(times.count() > 1 ? times.last().first().value<quint32>() : 0u, 570u);
        window().updateTimeLabel();
        QCOMPARE(window().findChild<QLabel*>(QStringLiteral("label_timeSecond"))->text(),
                 QStringLiteral("09:30"));
        QTest::qWait(300);
    });
    QCOMPARE(jobsInOutbox(), 2);
    QCOMPARE(window().drawList().size(), 2);
    m_plans.service().setReply(kHistoryPath, QByteArray(), 404);
    m_plans.service().setReply(kNextTimePath, QByteArray(), 404);
}

// Creates the QApplication that the window and dialog need before any test runs.
QTEST_MAIN(TestSendAction)
#include "test_sendaction.moc"
