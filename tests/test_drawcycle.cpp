#include "clock/wakewatch.h"
#include "mainwindow.h"
#include "network/networkrequest.h"
#include "network/requestretry.h"
#include "network/serviceoutage.h"
#include "replyjson.h"
#include "scriptedservice.h"
#include "testsupport.h"
#include "widgets/widget_history_opencode.h"

#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QString kHost = QStringLiteral("127.0.0.6");
const QString kHistoryPath = QStringLiteral("/VQLot/lot/type/pagelist");
const QString kNextTimePath = QStringLiteral("/vq/app/common/next_time");

QStringList records(int count)
{
    QStringList list;
    for (const ReplyJson::Draw& draw : ReplyJson::draws(count))
        list << draw.first + QStringLiteral("_") + draw.second;
    return list;
}

// The short periods a history row shows for each record.
QStringList periodsOf(const QStringList& records)
{
    QStringList periods;
    for (const QString& record : records)
        periods << record.section(QLatin1Char('_'), 0, 0).right(3);
    return periods;
}

} // namespace

// The current period, the newest numbers, the countdown and the history of the main window.
class TestDrawCycle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void countdown_data();
    void countdown();
    void unevenTicks_doNotAddUp_data();
    void unevenTicks_doNotAddUp();
    void secondTimeReply_leavesOneCountdownTimer();
    void sleepBeforeTheDraw_countsToTheServicesMoment();
    void wakeCheck_data();
    void wakeCheck();
    void missedDraws_historyShowsThemAll();
    void serviceAway_isShownUntilItAnswers();
    void displayPeriod_data();
    void displayPeriod();
    void fullHistory_fillsTheDisplaysAndAsksForTheCountdown();
    void sameNewestRecord_changesNothing();
    void newRecord_keepsTheListLength();
    void oneRecordOnAnEmptyList_makesOneRow();
    void oneRecordFirstHistory_leavesNoDrawPending();
    void nextCountdownValue_endsThePolling();
    void recordWithoutSeparator_updatesNoDisplay();
    void historyAfterDraws_looksAsAFreshOne_data();
    void historyAfterDraws_looksAsAFreshOne();

private:
    QString label(const char* name) const
    {
        return m_window->findChild<QLabel*>(QLatin1String(name))->text();
    }
    int historyRows() const;
    QStringList shownPeriods() const;

    // Steps the countdown once, ms after the step before.
    void tickAfter(qint64 ms)
    {
        m_clock->advance(ms);
        m_window->updateTimeLabel();
    }
    int polls() const;

    std::unique_ptr<ScriptedService> m_service;
    std::unique_ptr<TestSupport::WorkingDirectory> m_workDir;
    std::unique_ptr<TestSupport::MovableClock> m_clock;
    std::unique_ptr<MainWindow> m_window;
};

void TestDrawCycle::initTestCase()
{
    TestSupport::useService(kHost);
    m_service = std::make_unique<ScriptedService>(kHost);
    QVERIFY(m_service->isListening());
}

void TestDrawCycle::init()
{
    m_workDir = std::make_unique<TestSupport::WorkingDirectory>();
    m_service->clearRequests();
    m_service->setReply(kHistoryPath, QByteArray(), 404);
    m_service->setReply(kNextTimePath, QByteArray(), 404);
    m_clock = std::make_unique<TestSupport::MovableClock>();
    m_window = std::make_unique<MainWindow>();
}

void TestDrawCycle::cleanup()
{
    m_window.reset();
    m_clock.reset();
    m_workDir.reset();
}

// The one-record polls for a new draw received so far.
int TestDrawCycle::polls() const
{
    int count = 0;
    for (const RecordedRequest& request : m_service->requests(kHistoryPath))
        count += request.query.value(QStringLiteral("PageSize")) == QLatin1String("1") ? 1 : 0;
    return count;
}

int TestDrawCycle::historyRows() const
{
    int visible = 0;
    for (auto* row : m_window->findChildren<widget_history_OpenCode*>())
        visible += row->isVisibleTo(m_window.get()) ? 1 : 0;
    return visible;
}

// The period labels of the history rows, top to bottom.
QStringList TestDrawCycle::shownPeriods() const
{
    QStringList periods;
    auto* layout = m_window->findChild<QVBoxLayout*>(QStringLiteral("verticalLayout_10"));
    for (int i = 0; i < layout->count(); ++i)
        periods << layout->itemAt(i)->widget()->findChild<QLabel*>(QStringLiteral("label"))->text();
    return periods;
}

void TestDrawCycle::countdown_data()
{
    QTest::addColumn<quint32>("seconds");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("shown");
    QTest::newRow("300, one step") << 300u << 1 << QStringLiteral("04:59");
    QTest::newRow("300, 300 steps") << 300u << 300 << QStringLiteral("00:00");
    QTest::newRow("300, 301 steps") << 300u << 301 << QStringLiteral("正在开奖中...");
    QTest::newRow("3601") << 3601u << 1 << QStringLiteral("01:00:00");
    QTest::newRow("3600") << 3600u << 1 << QStringLiteral("59:59");
    QTest::newRow("360001: hours cut to two digits") << 360001u << 1 << QStringLiteral("10:00:00");
    QTest::newRow("0 announces the draw") << 0u << 1 << QStringLiteral("正在开奖中...");
}

void TestDrawCycle::countdown()
{
    QFETCH(quint32, seconds);
    QFETCH(int, steps);
    QFETCH(QString, shown);
    m_window->updateTimeSecond(seconds);
    QCOMPARE(label("label_timeSecond"), QStringLiteral("0:0:0"));
    for (int i = 0; i < steps; ++i)
        tickAfter(1000);
    QCOMPARE(label("label_timeSecond"), shown);
    const bool drawing = shown == QStringLiteral("正在开奖中...");
    // The draw pends once its record has come.
    QVERIFY(!m_window->isDrawPending());
    // Drawing: the hub polls once a second.
    const QList<QTimer*> hubTimers = m_window->hub()->findChildren<QTimer*>();
    bool polling = false;
    for (QTimer* timer : hubTimers)
        polling = polling || (timer->isActive() && timer->interval() == 1000);
    QCOMPARE(polling, drawing);
}

void TestDrawCycle::unevenTicks_doNotAddUp_data()
{
    QTest::addColumn<QList<int>>("tickGaps"); // repeated for 1000 ticks
    QTest::addColumn<QString>("shown");
    QTest::newRow("every tick 50 ms late") << QList<int>{1050} << QStringLiteral("42:30");
    QTest::newRow("ticks early and late by turns") << QList<int>{900, 1100} << QStringLiteral("43:20");
    QTest::newRow("one tick in ten two seconds late")
        << QList<int>{1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 3000} << QStringLiteral("40:00");
}

// The label shows the seconds left to the moment of the draw, however the ticks come.
void TestDrawCycle::unevenTicks_doNotAddUp()
{
    QFETCH(QList<int>, tickGaps);
    QFETCH(QString, shown);
    m_window->updateTimeSecond(3600);
    for (int tick = 0; tick < 1000; ++tick)
        tickAfter(tickGaps.at(tick % tickGaps.size()));
    QCOMPARE(label("label_timeSecond"), shown);
}

void TestDrawCycle::secondTimeReply_leavesOneCountdownTimer()
{
    auto countdownTimers = [this] {
        int active = 0;
        for (QTimer* timer : m_window->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
            active += timer->isActive() && timer->interval() == 1000 ? 1 : 0;
        return active;
    };
    m_window->updateTimeSecond(300);
    m_window->updateTimeSecond(100);
    QCOMPARE(countdownTimers(), 1);
    tickAfter(1000);
    QCOMPARE(label("label_timeSecond"), QStringLiteral("01:39"));
}

void TestDrawCycle::displayPeriod_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date and number") << QStringLiteral("20190101023") << QStringLiteral("20190101-023");
    QTest::newRow("short period") << QStringLiteral("12345") << QStringLiteral("12345   -");
}

void TestDrawCycle::displayPeriod()
{
    QFETCH(QString, period);
    QFETCH(QString, shown);
    m_window->setItems({period + QStringLiteral("_12345"), QStringLiteral("x_1")});
    QCOMPARE(label("label_currentPeriod"), shown);
}

void TestDrawCycle::fullHistory_fillsTheDisplaysAndAsksForTheCountdown()
{
    m_service->setReply(kHistoryPath, ReplyJson::history(ReplyJson::draws(50)));
    m_service->setReply(kNextTimePath, ReplyJson::envelope(0, 95));
    QTRY_COMPARE(m_window->drawList().size(), 50);
    QCOMPARE(m_window->drawList(), records(50));
    QCOMPARE(label("label_currentPeriod"), QStringLiteral("20190101-050"));
    QTRY_COMPARE(historyRows(), 50);
    QTRY_COMPARE(m_service->requests(kNextTimePath).size(), 1);
    QCOMPARE(m_service->requests(kNextTimePath).first().rawQuery, QByteArray("lotteryName=cqssc"));
    // The time reply starts the countdown: the first step shows one second less.
    QTRY_VERIFY(m_window->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly).size() >= 2);
    tickAfter(1000);
    QCOMPARE(label("label_timeSecond"), QStringLiteral("01:34"));
}

void TestDrawCycle::sameNewestRecord_changesNothing()
{
    m_window->setItems(records(3));
    QTRY_COMPARE(m_service->requests(kNextTimePath).size(), 1);
    m_window->setItems({records(3).first()});
    QCOMPARE(m_window->drawList(), records(3));
    QTest::qWait(100);
    QCOMPARE(m_service->requests(kNextTimePath).size(), 1);
}

void TestDrawCycle::newRecord_keepsTheListLength()
{
    m_window->setItems(records(50));
    QTRY_COMPARE(historyRows(), 50);
    const QString fresh = QStringLiteral("20190101051_97531");
    m_window->setItems({fresh});
    QCOMPARE(m_window->drawList().size(), 50);
    QCOMPARE(m_window->drawList().first(), fresh);
    QVERIFY(!m_window->drawList().contains(records(50).last()));
    QCOMPARE(label("label_currentPeriod"), QStringLiteral("20190101-051"));
    QTRY_COMPARE(m_window->findChildren<widget_history_OpenCode*>().size(), 50);
    QCOMPARE(historyRows(), 50);
    QCOMPARE(shownPeriods(), periodsOf(m_window->drawList()));
    QCOMPARE(shownPeriods().first(), QStringLiteral("051"));

    // A shorter full history leaves exactly its rows.
    m_window->setItems(records(3));
    QTRY_COMPARE(m_window->findChildren<widget_history_OpenCode*>().size(), 3);
    QCOMPARE(historyRows(), 3);
    QCOMPARE(shownPeriods(), periodsOf(records(3)));
}

void TestDrawCycle::oneRecordOnAnEmptyList_makesOneRow()
{
    m_window->setItems({QStringLiteral("20190101023_12345")});
    QCOMPARE(m_window->drawList().size(), 1);
    QTRY_COMPARE(historyRows(), 1);
}

// Only a record found by polling is a new draw whose plans must catch up; a first history of one
// record is not.
void TestDrawCycle::oneRecordFirstHistory_leavesNoDrawPending()
{
    m_service->setReply(kHistoryPath, ReplyJson::history(ReplyJson::draws(1)));
    m_window = std::make_unique<MainWindow>();
    QTRY_COMPARE(m_window->drawList().size(), 1);
    QVERIFY(!m_window->isDrawPending());
    QVERIFY(!m_window->refreshTimer()->isActive());
}

// The polling for a new draw runs from the countdown's end until the next countdown value.
void TestDrawCycle::nextCountdownValue_endsThePolling()
{
    const QByteArray history = ReplyJson::history(ReplyJson::draws(2));
    const QByteArray newDraw = ReplyJson::history({{"20190101003", "97531"}});
    m_service->setHandler(kHistoryPath, [history, newDraw](const RecordedRequest& request) {
        return request.query.value(QStringLiteral("PageSize")) == QLatin1String("1") ? newDraw : history;
    });
    m_service->setReplySequence(kNextTimePath, {ReplyJson::envelope(0, 0), ReplyJson::envelope(0, 300)});
    m_window = std::make_unique<MainWindow>();
    QSignalSpy times(m_window->hub(), &NetWorkRequest::getTimeSecond);
    QVERIFY(times.wait(10000));
    // No second left: the first step of the countdown starts the polling.
    tickAfter(1000);
    QVERIFY(m_window->hub()->isPolling());

    QTRY_COMPARE_WITH_TIMEOUT(times.count(), 2, 10000);
    QCOMPARE(m_window->drawList().first(), QStringLiteral("20190101003_97531"));
    const int polled = polls();
    QCOMPARE(polled, 1);
    // Longer than a poll's second.
    QTest::qWait(1500);
    QCOMPARE(polls(), polled);
}

// While the machine sleeps the countdown stands still and the service's clock runs on; on waking the
// client asks the service again and counts to its moment of the draw.
void TestDrawCycle::sleepBeforeTheDraw_countsToTheServicesMoment()
{
    const qint64 drawMs = m_clock->nowMs() + 60000;
    m_service->setReply(kHistoryPath, ReplyJson::history(ReplyJson::draws(50)));
    m_service->setHandler(kNextTimePath, [now = m_clock->reader(), drawMs](const RecordedRequest&) {
        return ReplyJson::envelope(0, int((drawMs - now() + 999) / 1000));
    });
    m_window = std::make_unique<MainWindow>();
    QSignalSpy times(m_window->hub(), &NetWorkRequest::getTimeSecond);
    QVERIFY(times.wait(10000));
    for (int tick = 0; tick < 5; ++tick)
        tickAfter(1000);
    QCOMPARE(label("label_timeSecond"), QStringLiteral("00:55"));

    // Asleep for 20 s, woken 35 s before the draw.
    m_clock->advance(20000);
    m_window->wakeWatch()->tick();
    QTRY_COMPARE_WITH_TIMEOUT(times.count(), 2, 10000);
    QCOMPARE(times.last().first().value<quint32>(), 35u);
    QTRY_COMPARE(polls(), 1);
    m_window->updateTimeLabel();
    QCOMPARE(label("label_timeSecond"), QStringLiteral("00:35"));

    // The draw is announced and polled for a second after the service's moment, as without a sleep.
    tickAfter(35000);
    QCOMPARE(label("label_timeSecond"), QStringLiteral("00:00"));
    QVERIFY(!m_window->hub()->isPolling());
    tickAfter(1000);
    QCOMPARE(label("label_timeSecond"), QStringLiteral("正在开奖中..."));
    QVERIFY(m_window->hub()->isPolling());
}

void TestDrawCycle::wakeCheck_data()
{
    QTest::addColumn<QList<int>>("clockSteps"); // between the ticks of the wake check
    QTest::addColumn<int>("wakes");
    QTest::newRow("ticks a second apart") << QList<int>{1000, 1000, 1000} << 0;
    QTest::newRow("a late tick within two seconds") << QList<int>{1000, 2000, 1000} << 0;
    QTest::newRow("a sleep of 20 s") << QList<int>{1000, 20000, 1000} << 1;
    QTest::newRow("a clock set back a minute") << QList<int>{1000, -60000, 1000} << 1;
    QTest::newRow("two sleeps") << QList<int>{5000, 1000, 30000} << 2;
}

void TestDrawCycle::wakeCheck()
{
    QFETCH(QList<int>, clockSteps);
    QFETCH(int, wakes);
    WakeWatch watch;
    QSignalSpy woke(&watch, &WakeWatch::woke);
    for (const int step : clockSteps) {
        m_clock->advance(step);
        watch.tick();
    }
    QCOMPARE(woke.count(), wakes);
}

// Polls that find a draw that is not the next one after the shown draw (the service was away for two
// draws) bring the whole history again: no draw is skipped, and it is a draw like any other.
void TestDrawCycle::missedDraws_historyShowsThemAll()
{
    const QVector<ReplyJson::Draw> before = ReplyJson::draws(50);
    const QVector<ReplyJson::Draw> after = ReplyJson::draws(52).mid(0, 50);
    m_service->setReply(kHistoryPath, ReplyJson::history(before));
    m_window = std::make_unique<MainWindow>();
    QTRY_COMPARE(m_window->drawList().size(), 50);
    m_service->setHandler(kHistoryPath, [after](const RecordedRequest& request) {
        const bool poll = request.query.value(QStringLiteral("PageSize")) == QLatin1String("1");
        return ReplyJson::history(poll ? after.mid(0, 1) : after);
    });
    m_window->updateTimeSecond(0);
    tickAfter(1000);
    m_window->hub()->newPeriod();

    QTRY_COMPARE(m_window->drawList().first(), records(52).first());
    QCOMPARE(m_window->drawList(), records(52).mid(0, 50));
    QCOMPARE(label("label_currentPeriod"), QStringLiteral("20190101-052"));
    QCOMPARE(shownPeriods().mid(0, 3), (QStringList{"052", "051", "050"}));
    QVERIFY(m_window->isDrawPending());
    QVERIFY(m_window->refreshTimer()->isActive());
}

// Nothing from the service for the bound: the status line says so until the service answers.
void TestDrawCycle::serviceAway_isShownUntilItAnswers()
{
    auto* away = m_window->findChild<QLabel*>(QStringLiteral("label_network"));
    ServiceOutage* outage = m_window->hub()->outage();
    QVERIFY(!away->isVisibleTo(m_window.get()));
    // The first history fails (init), and the retry is under way.
    QTRY_VERIFY_WITH_TIMEOUT(outage->isWaiting(), 10000);
    QVERIFY(!away->isVisibleTo(m_window.get()));
    outage->boundPassed();
    QVERIFY(away->isVisibleTo(m_window.get()));
    QCOMPARE(away->text(), QStringLiteral("网络异常，正在重新连接…"));
    QCOMPARE(label("label_currentPeriod"), QStringLiteral("........"));

    m_service->setReply(kHistoryPath, ReplyJson::history(ReplyJson::draws(50)));
    m_window->hub()->findChild<RequestRetry*>(QStringLiteral("historyRetry"))->retryNow();
    QTRY_VERIFY_WITH_TIMEOUT(!away->isVisibleTo(m_window.get()), 10000);
    QCOMPARE(m_window->drawList().size(), 50);
}

void TestDrawCycle::recordWithoutSeparator_updatesNoDisplay()
{
    m_window->setItems({QStringLiteral("20190101023"), QStringLiteral("20190101022_1")});
    QCOMPARE(m_window->drawList().size(), 2);
    QCOMPARE(label("label_currentPeriod"), QStringLiteral("........"));
    QTest::qWait(100);
    QVERIFY(m_service->requests(kNextTimePath).isEmpty());
}

// The pixels of the history area as the window shows them: what the window's repaints left in its
// buffer, scrolled to the given end of the list.
QImage shownHistory(MainWindow& window, bool scrolledToEnd)
{
    QScrollBar* bar = window.findChild<QScrollArea*>(QStringLiteral("scrollArea_2"))->verticalScrollBar();
    bar->setValue(scrolledToEnd ? bar->maximum() : bar->minimum());
    QCoreApplication::sendPostedEvents();
    auto* area = window.findChild<QWidget*>(QStringLiteral("widget_history"));
    const QRect shown(area->mapTo(&window, QPoint()), area->size());
    return window.screen()
        ->grabWindow(window.winId(), shown.x(), shown.y(), shown.width(), shown.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

void TestDrawCycle::historyAfterDraws_looksAsAFreshOne_data()
{
    QTest::addColumn<bool>("scrolledToEnd");
    QTest::newRow("newest rows") << false;
    QTest::newRow("oldest rows, the last on the list's rounded bottom") << true;
}

// The rows are refilled and repainted in place at every draw, and they paint what lies behind
// them themselves: the history must look exactly as one built from the same records at once, and
// as one whose rows leave what lies behind them to the list and the panel.
void TestDrawCycle::historyAfterDraws_looksAsAFreshOne()
{
    QFETCH(bool, scrolledToEnd);
    QStringList history = records(50);
    history.replace(7, QStringLiteral("20190101043"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->setItems(history);
    QCoreApplication::sendPostedEvents();
    shownHistory(*m_window, scrolledToEnd);
    for (const QString& draw : {QStringLiteral("20190101051_97531"), QStringLiteral("20190101052_8642")}) {
        m_window->setItems({draw});
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const QImage afterDraws = shownHistory(*m_window, scrolledToEnd);

    MainWindow fresh;
    MainWindow painted;
    for (MainWindow* window : {&fresh, &painted}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->setItems(m_window->drawList());
        QCoreApplication::sendPostedEvents();
    }
    for (auto* row : painted.findChildren<widget_history_OpenCode*>())
        row->setBackdrop(QColor());
    QCOMPARE(afterDraws, shownHistory(fresh, scrolledToEnd));
    QCOMPARE(afterDraws, shownHistory(painted, scrolledToEnd));
}

QTEST_MAIN(TestDrawCycle)
#include "test_drawcycle.moc"
