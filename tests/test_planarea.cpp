/*
 * Drives a MainWindow against a local service whose replies are composed here, and checks the plan
 * text, the requests sent and the refresh after a draw. A press on a plan button leads to a
 * request; the reply function builds its rows from the query and from three members, so a test
 * changes the next answer by setting a member. Those members are reset and the window is opened
 * afresh before each test. Replies arrive through the event loop, so checks that depend on one
 * wait with QTRY macros, while plain checks cover what must hold at once.
 */
#include "mainwindow.h"
#include "planareafixture.h"
#include "replyjson.h"
#include "widgets/dialog_period.h"
#include "widgets/pushbuttonplanid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

namespace {

// A loopback address, so the service and the window talk within the machine that runs the test.
const QString kHost = QStringLiteral("127.0.0.7");
// The draw number stands before the underscore, here 024. It equals the default m_newestAward, so
// plans still wait for this draw until a test moves that member on.
const QString kDrawn = QStringLiteral("20190101024_12345");

} // namespace

// The plan area: plan buttons from the catalogue, the text of the pressed plans, tabs, period
// count, copy, and the refresh after a new draw.
class TestPlanArea : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void textsFollowTheOrderOfPressing_data();
    void textsFollowTheOrderOfPressing();
    void releasingOneOfTwo_leavesTheOtherAndCopiesIt();
    void releasingTheOnlyPlan_emptiesTheAreaAndLeavesTheClipboard();
    void secondTab_reRequestsPressedPlansWithB();
    void periodFromTheDialog_reRequestsWithThatPhase();
    void afterANewDraw_refreshRepeatsUntilCaughtUp();
    void countdownEndingBeforeTheCatchUp_stillRefreshesForTheNextDraw();
    void refusalDuringRefresh_stopsItAndIsShownAsPlainText();
    void refreshKeepsTheReadersPlace_newChoiceShowsTheStart_data();
    void refreshKeepsTheReadersPlace_newChoiceShowsTheStart();
    void copy_showsANoticeForTwoSeconds();

private:
    // The window is closed and opened again between tests, so it is fetched from the fixture at
    // each use and a reference must not outlive its test.
    MainWindow& window() const { return m_plans.window(); }
    // What the reader sees, with line ends as \n, whereas planText() keeps \r\n. A refusal shows
    // up here but not in planText().
    QString shownText() const { return window().findChild<QTextBrowser*>()->toPlainText(); }
    QString expectedText(const QString& planId, const QString& letter) const;
    int selects(const QString& planId, const QString& letter, const QString& phase) const;

    TestSupport::PlanAreaFixture m_plans{kHost, 3};
    // The award phase the service gives the newest row of every plan.
    QString m_newestAward = QStringLiteral("024");
    // While not empty, plan requests are answered with a refusal carrying this text instead of
    // rows.
    QString m_refusal;
    // Older rows each plan gives besides its two, for texts taller than the view.
    int m_olderRows = 0;
};

void TestPlanArea::initTestCase()
{
    // A failure in initTestCase() keeps the other tests from running, so a service that did not
    // start is reported once, here, and not as a series of timeouts.
    QVERIFY(m_plans.service().isListening());
    // Each plan answers with rows that name its id, letter and phase, so texts tell plans apart.
    m_plans.setPlanReplies([this](const RecordedRequest& request) {
        // The members are read at each request, not when the function is installed, so a value set
        // in the middle of a test shapes the next reply.
        if (!m_refusal.isEmpty())
            return ReplyJson::body(QJsonObject{{QStringLiteral("status"), QStringLiteral("1")},
                                               {QStringLiteral("msg"), m_refusal}});
        const QString name = QStringLiteral("plan%1-%2-%3")
                                 .arg(request.query.value(QStringLiteral("planInfoId")),
                                      request.query.value(QStringLiteral("planNum")),
                                      request.query.value(QStringLiteral("phase")));
        // Rows go out newest first, while the window shows them oldest first. expectedText()
        // spells out the same periods, numbers and results, so the two must change together.
        QJsonArray rows{ReplyJson::planRow(QStringLiteral("024-026"), name, QStringLiteral("3"),
                                           m_newestAward, QStringLiteral("2")),
                        ReplyJson::planRow(QStringLiteral("021-023"), name, QStringLiteral("5"),
                                           QStringLiteral("022"), QStringLiteral("1"))};
        for (int i = 0; i < m_olderRows; ++i)
            rows.append(ReplyJson::planRow(QStringLiteral("018-020"), name, QStringLiteral("7"),
                                           QStringLiteral("019"), QStringLiteral("1")));
        return ReplyJson::envelope(QStringLiteral("0"), rows);
    });
}

void TestPlanArea::init()
{
    // Reset before the window opens, so that neither it nor the test sees values left by the test
    // before.
    m_newestAward = QStringLiteral("024");
    m_refusal.clear();
    m_olderRows = 0;
    m_plans.openWindow(QStringLiteral("42"));
}

void TestPlanArea::cleanup()
{
    // Qt Test calls this even after a failed check, which returns from the test at once; closing
    // the window at the end of each test would be skipped then.
    m_plans.closeWindow();
}

// The block for one plan with phase 3 and no older rows; it does not fit other settings. The award
// phase is taken from m_newestAward at the time of the call, so call it after changing that
// member.
QString TestPlanArea::expectedText(const QString& planId, const QString& letter) const
{
    return QStringLiteral("\r\n--------------计划开始----------------\r\n"
                          "021-023 plan%1-%2-3 【5 】022期 中\r\n"
                          "024-026 plan%1-%2-3 【3 】%3期 开奖中\r\n"
                          "--------------计划结束----------------\r\n")
        .arg(planId, letter, m_newestAward);
}

// Counts the recorded requests that match all three values; each comparison adds 0 or 1. Tests
// compare with exact numbers, so a request sent twice fails as well as a missing one.
int TestPlanArea::selects(const QString& planId, const QString& letter, const QString& phase) const
{
    int count = 0;
    for (const RecordedRequest& request : m_plans.planRequests()) {
        count += request.query.value(QStringLiteral("planInfoId")) == planId &&
                 request.query.value(QStringLiteral("planNum")) == letter &&
                 request.query.value(QStringLiteral("phase")) == phase;
    }
    return count;
}

void TestPlanArea::textsFollowTheOrderOfPressing_data()
{
    QTest::addColumn<QStringList>("order");
    QTest::newRow("P1 then P2") << QStringList{QStringLiteral("P1"), QStringLiteral("P2")};
    QTest::newRow("P2 then P1") << QStringList{QStringLiteral("P2"), QStringLiteral("P1")};
}

void TestPlanArea::textsFollowTheOrderOfPressing()
{
    QFETCH(QStringList, order);
    QString expected;
    for (const QString& name : order) {
        m_plans.press(name);
        // The name without its first letter is the plan id: P2 gives 2. Blocks are appended in the
        // order of pressing, so the second row of the table fails if the window sorts by id.
        expected += expectedText(name.mid(1), QStringLiteral("A"));
    }
    QTRY_COMPARE(window().planText(), expected);
    // The text view gives back \n line ends. The copy is needed because replace() changes the
    // string it is called on.
    QCOMPARE(shownText(), QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QList<QByteArray> queries;
    for (const RecordedRequest& request : m_plans.planRequests())
        queries << request.rawQuery;
    // Pins the raw query with the order of its parameters; the uid is the one passed to
    // openWindow() in init().
    QVERIFY(queries.contains(QByteArray("planInfoId=") + order.first().mid(1).toUtf8() +
                             "&planNum=A&phase=3&uid=42&appId=10"));
}

void TestPlanArea::releasingOneOfTwo_leavesTheOtherAndCopiesIt()
{
    m_plans.press(QStringLiteral("P1"));
    m_plans.press(QStringLiteral("P2"));
    QTRY_VERIFY(window().planText().contains(QStringLiteral("plan2-A-3")));
    // A second press releases the button. The next check does not wait: the remaining text must be
    // there at once, without a new reply.
    m_plans.press(QStringLiteral("P1"));
    QCOMPARE(window().planText(), expectedText(QStringLiteral("2"), QStringLiteral("A")));
    QTest::mouseClick(window().findChild<QWidget*>(QStringLiteral("widget_copy")), Qt::LeftButton);
    // Compared with planText() rather than the shown text, so the copy has to keep the \r\n line
    // ends.
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Clipboard), window().planText());
}

void TestPlanArea::releasingTheOnlyPlan_emptiesTheAreaAndLeavesTheClipboard()
{
    // A known text to start from: without it, an empty copy could not be told from no copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"), QClipboard::Clipboard);
    m_plans.press(QStringLiteral("P3"));
    QTRY_VERIFY(!window().planText().isEmpty());
    m_plans.press(QStringLiteral("P3"));
    QVERIFY(window().planText().isEmpty());
    QVERIFY(shownText().isEmpty());
    QTest::mouseClick(window().findChild<QWidget*>(QStringLiteral("widget_copy")), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Clipboard), QStringLiteral("before"));
}

void TestPlanArea::secondTab_reRequestsPressedPlansWithB()
{
    m_plans.press(QStringLiteral("P1"));
    m_plans.press(QStringLiteral("P3"));
    // Both first requests must be in before the tab changes, so that the two that follow can only
    // come from the change.
    QTRY_COMPARE(m_plans.planRequests().size(), 2);
    window().updateType(1);
    QTRY_COMPARE(m_plans.planRequests().size(), 4);
    QCOMPARE(selects(QStringLiteral("1"), QStringLiteral("B"), QStringLiteral("3")), 1);
    QCOMPARE(selects(QStringLiteral("3"), QStringLiteral("B"), QStringLiteral("3")), 1);
    // P2 was never pressed, so the new tab must not ask for it.
    QCOMPARE(selects(QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("3")), 0);
    QTRY_VERIFY(window().planText().contains(QStringLiteral("plan3-B-3")));
}

void TestPlanArea::periodFromTheDialog_reRequestsWithThatPhase()
{
    m_plans.press(QStringLiteral("P2"));
    QTRY_COMPARE(m_plans.planRequests().size(), 1);
    window().widget_period_clicked();
    // The dialog is open while widget_period_clicked() has already returned, so the test can go on
    // and press a button in it.
    Dialog_Period* dialog = window().periodDialog();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pushButton_1")), Qt::LeftButton);
    // The button pressed stands for phase 2, which replaces the starting phase 3 in the request.
    QTRY_COMPARE(selects(QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("2")), 1);
    // Choosing a period also closes the dialog, and the window no longer hands it out.
    QVERIFY(!window().periodDialog());
}

void TestPlanArea::afterANewDraw_refreshRepeatsUntilCaughtUp()
{
    m_plans.press(QStringLiteral("P1"));
    QTRY_VERIFY(!window().planText().isEmpty());
    const QString before = window().planText();

    // The countdown reaches zero, then the new draw 024 arrives while plans still wait for it.
    m_plans.countdownEnds();
    // The end of the countdown alone does not make a draw pending; the arrival of the draw does.
    QVERIFY(!window().isDrawPending());
    m_plans.newDrawArrives(kDrawn);
    QVERIFY(window().isDrawPending());
    QVERIFY(window().refreshTimer()->isActive());
    QCOMPARE(window().refreshTimer()->interval(), 2000);

    const int sent = m_plans.planRequests().size();
    // Called directly instead of waiting two seconds for the timer.
    window().requestPressedButtonData();
    QTRY_COMPARE(m_plans.planRequests().size(), sent + 1);
    // The reply repeats the old rows, so no change can be waited for. The pause gives it time to
    // be handled before checking that it did not end the refresh.
    QTest::qWait(100);
    QVERIFY(window().refreshTimer()->isActive());
    QCOMPARE(window().planText(), before);

    // The newest row now waits for 025, which means that 024 has been worked into the plans: the
    // refresh ends and the new text is shown.
    m_newestAward = QStringLiteral("025");
    window().requestPressedButtonData();
    QTRY_VERIFY(!window().refreshTimer()->isActive());
    QVERIFY(!window().isDrawPending());
    QCOMPARE(window().planText(), expectedText(QStringLiteral("1"), QStringLiteral("A")));
    QVERIFY(window().planText().contains(QStringLiteral("025期")));
}

void TestPlanArea::countdownEndingBeforeTheCatchUp_stillRefreshesForTheNextDraw()
{
    m_plans.press(QStringLiteral("P1"));
    QTRY_VERIFY(!window().planText().isEmpty());
    m_plans.countdownEnds();
    m_plans.newDrawArrives(kDrawn);

    // The countdown to draw 025 ends while the plans still wait for 024; then they catch up with 024.
    m_plans.countdownEnds();
    // This reply ends the wait for 024. The countdown that ended during that wait must not be
    // forgotten along with it.
    m_newestAward = QStringLiteral("025");
    window().requestPressedButtonData();
    QTRY_VERIFY(!window().isDrawPending());

    // Draw 025 arrives with no further countdown in between, so only the one that ended early can
    // make it start a refresh.
    window().setItems({QStringLiteral("20190101025_24680")});
    QVERIFY(window().isDrawPending());
    QVERIFY(window().refreshTimer()->isActive());
    m_newestAward = QStringLiteral("026");
    window().requestPressedButtonData();
    QTRY_VERIFY(!window().isDrawPending());
    QVERIFY(window().planText().contains(QStringLiteral("026期")));
}

void TestPlanArea::refusalDuringRefresh_stopsItAndIsShownAsPlainText()
{
    m_plans.press(QStringLiteral("P1"));
    QTRY_VERIFY(!window().planText().isEmpty());
    const QString before = window().planText();
    m_plans.countdownEnds();
    m_plans.newDrawArrives(kDrawn);

    m_refusal = QStringLiteral("<b>计划不存在</b>");
    window().requestPressedButtonData();
    QTRY_VERIFY(!window().refreshTimer()->isActive());
    QVERIFY(!window().isDrawPending());
    // The tags must be seen as typed. Taken as HTML, they would vanish from the plain text and the
    // comparison would fail.
    QCOMPARE(shownText(), m_refusal);
    // The refusal replaces only what is shown; the plan text from before stays.
    QCOMPARE(window().planText(), before);
}

void TestPlanArea::refreshKeepsTheReadersPlace_newChoiceShowsTheStart_data()
{
    QTest::addColumn<QString>("choice");
    QTest::newRow("another tab") << QStringLiteral("tab");
    QTest::newRow("another period count") << QStringLiteral("period");
    QTest::newRow("another plan pressed") << QStringLiteral("press");
}

// The newest rows of a plan close its block, so a reader of a long text stays down there while the
// same plans are refreshed after a draw; a text chosen anew is read from its start.
void TestPlanArea::refreshKeepsTheReadersPlace_newChoiceShowsTheStart()
{
    QFETCH(QString, choice);
    // Set before the press, since the reply to it must already be taller than the view.
    m_olderRows = 40;
    // The scroll range depends on the laid-out size, so the window has to be on screen.
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    m_plans.press(QStringLiteral("P1"));
    QTRY_VERIFY(!window().planText().isEmpty());
    QScrollBar* scroll = window().findChild<QTextBrowser*>()->verticalScrollBar();
    QTRY_VERIFY(scroll->maximum() > 0);
    // Two thirds down is neither the start nor the end, so a jump to either is noticed.
    const int place = scroll->maximum() * 2 / 3;
    scroll->setValue(place);

    auto* plan = TestSupport::planButton(window(), QStringLiteral("P1"));
    // Set up after the first text has arrived, so that one is not counted.
    QSignalSpy composed(plan, &PushButtonPlanId::requestNewData);
    m_plans.countdownEnds();
    m_plans.newDrawArrives(kDrawn);
    m_newestAward = QStringLiteral("025");
    window().requestPressedButtonData();
    QTRY_VERIFY(!window().isDrawPending());
    QVERIFY(window().planText().contains(QStringLiteral("025期")));
    QCOMPARE(scroll->value(), place);
    // The second refresh brings the same rows again. The text gives no sign of it, so the signal
    // count tells when it has been handled.
    window().requestPressedButtonData();
    QTRY_COMPARE(composed.size(), 2);
    QCOMPARE(scroll->value(), place);

    if (choice == QLatin1String("tab")) {
        window().updateType(1);
        QTRY_VERIFY(window().planText().contains(QStringLiteral("plan1-B-3")));
    } else if (choice == QLatin1String("period")) {
        window().updatePeriod(QStringLiteral("2"));
        QTRY_VERIFY(window().planText().contains(QStringLiteral("plan1-A-2")));
    } else {
        // P1 stays pressed, so the text grows by a block instead of being replaced, and it must
        // still be shown from its start.
        m_plans.press(QStringLiteral("P2"));
        QTRY_VERIFY(window().planText().contains(QStringLiteral("plan2-A-3")));
    }
    QCOMPARE(scroll->value(), 0);
}

void TestPlanArea::copy_showsANoticeForTwoSeconds()
{
    // isVisible() is false for a child of a hidden window, so without this the notice could never
    // count as visible.
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    auto* notice = window().findChild<QLabel*>(QStringLiteral("label_copyNotice"));
    auto* copy = window().findChild<QWidget*>(QStringLiteral("widget_copy"));
    QVERIFY(!notice->isVisible());
    // Nothing to copy: nothing copied, no notice.
    QTest::mouseClick(copy, Qt::LeftButton);
    QVERIFY(!notice->isVisible());

    m_plans.press(QStringLiteral("P1"));
    QTRY_VERIFY(!window().planText().isEmpty());
    QTest::mouseClick(copy, Qt::LeftButton);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("已复制"));
    QVERIFY(window().copyNoticeTimer()->isActive());
    QCOMPARE(window().copyNoticeTimer()->interval(), 2000);
    QVERIFY(window().copyNoticeTimer()->isSingleShot());

    // Fires the timer's signal by name, which hides the notice without a wait of two seconds; the
    // interval itself was checked above.
    QVERIFY(QMetaObject::invokeMethod(window().copyNoticeTimer(), "timeout"));
    QVERIFY(!notice->isVisible());
}

// Widgets and the clipboard need a full application, unlike tests that run with a core application
// alone.
QTEST_MAIN(TestPlanArea)
#include "test_planarea.moc"
