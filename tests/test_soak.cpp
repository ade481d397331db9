#include "livesending.h"
#include "widgets/widget_history_opencode.h"

#include <QNetworkReply>
#include <QtTest>

#include <algorithm>

namespace {

const QString kHost = QStringLiteral("127.0.0.76");
constexpr int kDraws = 30;
constexpr int kEarlyDraw = 5;
// How much the process may grow from the early draw to the last one. The growth measured there is
// about half a MiB (caches settling). One draw's 50 history rows take about 1.3 MiB, so keeping
// them would add over 30 MiB by the last draw; anything kept at more than some 160 KiB a draw
// crosses this bound. Timers and the hub's replies are far smaller, so they are counted instead.
constexpr qint64 kGrowthBoundKiB = 4 * 1024;

// Under AddressSanitizer freed memory waits in quarantine and shadow memory grows with use, so the
// resident size tells nothing about the client; LeakSanitizer looks for leaks there instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentSizeTellsLeaks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kResidentSizeTellsLeaks = false;
#else
constexpr bool kResidentSizeTellsLeaks = true;
#endif
#else
constexpr bool kResidentSizeTellsLeaks = true;
#endif

// The main window's objects that a draw cycle makes and must dispose of again, and the memory held.
struct Census
{
    qint64 residentKiB = 0;
    int historyRows = 0;
    int timers = 0;
    int replies = 0;
};

// A reply under way holds the timer of its deadline, which goes with it: those timers are counted
// with the replies, so that a poll in flight at one census and not at the other moves one bound only.
int timersOutsideReplies(const MainWindow& window)
{
    const QList<QTimer*> timers = window.findChildren<QTimer*>();
    return int(std::count_if(timers.begin(), timers.end(), [](const QTimer* timer) {
        return !qobject_cast<QNetworkReply*>(timer->parent());
    }));
}

Census census(const MainWindow& window)
{
    return Census{TestSupport::memoryStatusKiB("VmRSS"),
                  int(window.findChildren<widget_history_OpenCode*>().size()), timersOutsideReplies(window),
                  int(window.findChildren<QNetworkReply*>().size())};
}

} // namespace

using namespace LiveSending;

// The main window sending through a long run of draws: every draw gives exactly one send job, in
// order, the history keeps its length and nothing piles up from draw to draw. The draws are driven,
// so the run takes as long as the client needs for them, not thirty draw intervals.
class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void everyDrawSendsOnceAndNothingPilesUp();

private:
    Service m_service{kHost, Pace::Driven};
};

void TestSoak::everyDrawSendsOnceAndNothingPilesUp()
{
    Session session(m_service);
    session.open("彩票交流群|10001\n");
    if (QTest::currentTestFailed())
        return;
    const MainWindow& window = session.window();
    Census early;
    Census late;
    session.send([&] {
        // The job sent at once comes first, so draw n gives job n. Each sender has delivered its
        // job before the next draw writes another: on a busy machine a sender may start late.
        for (int draw = 1; draw <= kDraws && !QTest::currentTestFailed(); ++draw) {
            QTRY_VERIFY_WITH_TIMEOUT(outbox().size() >= draw, waitForDrawsMs(1));
            session.nextDraw();
            QTRY_VERIFY_WITH_TIMEOUT(outbox().size() > draw, waitForDrawsMs(1));
            QCOMPARE(window.drawList().size(), 50);
            QTRY_COMPARE(window.findChildren<widget_history_OpenCode*>().size(), 50);
            if (draw == kEarlyDraw)
                early = census(window);
        }
        late = census(window);
    });
    if (QTest::currentTestFailed())
        return;

    const QList<Job> jobs = outbox();
    QCOMPARE(jobs.size(), kDraws + 1);
    verifyOneJobPerDraw(jobs, m_service, session.firstDraw());

    qInfo("VmRSS after draw %d: %lld KiB, after draw %d: %lld KiB; timers %d and %d; hub replies %d and %d",
          kEarlyDraw, early.residentKiB, kDraws, late.residentKiB, early.timers, late.timers, early.replies,
          late.replies);
    QCOMPARE(late.historyRows, 50);
    // Taken at the same point of the draw cycle; a countdown timer may be between replacement and
    // deletion, and a poll may be in flight.
    QVERIFY(late.timers <= early.timers + 1);
    QVERIFY(late.replies <= early.replies + 2);
    QVERIFY(early.residentKiB > 0);
    if (!kResidentSizeTellsLeaks)
        return;
    QVERIFY2(late.residentKiB - early.residentKiB < kGrowthBoundKiB,
             qPrintable(QStringLiteral("grew by %1 KiB").arg(late.residentKiB - early.residentKiB)));
}

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
