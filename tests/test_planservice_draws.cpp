#include "httpexchange.h"
#include "planservicetest.h"
#include "workingfolder/deployment.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString host = QStringLiteral("127.0.0.22");
const QString service = QStringLiteral("http://127.0.0.22:8889");
} // namespace

// The simulated draw clock seen from outside: draws appear only after they are due, the plans
// settle a draw a little after it is published, and days roll over. A draw falls every ten
// minutes, 144 a day; the clock starts at 23:40:30, half a minute after draw 143 was due.
class TestPlanServiceDraws : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Comes before the service is created, so that anything kept under the standard paths goes
        // to test locations and not to the user's own.
        QStandardPaths::setTestModeEnabled(true);
        PlanService::Options options = testOptions(host, m_data.path(), m_clock, m_log);
        // 86400 / 600 gives 144 draws a day, which the expected periods depend on. Draw n is due
        // (n - 1) * 10 minutes after midnight: draw 143 at 1420 minutes, which is 23:40, and draw
        // 144 at 23:50.
        options.drawIntervalSeconds = 600;
        m_service = std::make_unique<PlanService::Service>(options);
        QString error;
        QVERIFY2(m_service->start(&error), qPrintable(error));
        QVERIFY(Deployment::trustCaCertificates(m_service->caCertificatePath()));
        // The password holds characters with a meaning of their own in a query, so it is passed as
        // an argument and not written into the address. Unescaped, an ampersand would start
        // another parameter and a hash sign would end the query.
        m_uid = exchange(m_manager, "POST",
                         ServiceRequest::addressUrl(
                             service, QStringLiteral("/vq/app/user/login?username=seeded&appId=10&pwd=%1"),
                             {QStringLiteral("s&e+d #%")}))
                    .json()
                    .value(QStringLiteral("data"))
                    .toObject()
                    .value(QStringLiteral("uid"))
                    .toString();
        QVERIFY(!m_uid.isEmpty());
    }

    // QtTest calls this before each test function and each data row. The tests share one service
    // and move its clock, so without the reset the expected periods would depend on which tests
    // ran earlier.
    void init() { m_clock.set(chinaTime(QStringLiteral("2026-12-16 23:40:30"))); }

    void historyListsConsecutiveDrawsNewestFirst()
    {
        const QJsonArray draws = history(50);
        QCOMPARE(draws.size(), 50);
        QCOMPARE(draws.at(0)[QStringLiteral("period")].toString(), QStringLiteral("20261216143"));
        QCOMPARE(draws.at(0)[QStringLiteral("time_current")].toString(),
                 QStringLiteral("2026-12-16 23:40:00"));
        QCOMPARE(draws.at(0)[QStringLiteral("time_next")].toString(), QStringLiteral("2026-12-16 23:50:00"));
        for (int i = 0; i < draws.size(); ++i) {
            // Entry 0 is 143 and entry 49 is 143 - 49 = 94, padded to 094. All 50 lie in one day,
            // so the date prefix stays fixed.
            QCOMPARE(draws.at(i)[QStringLiteral("period")].toString(),
                     QStringLiteral("20261216%1").arg(143 - i, 3, 10, QLatin1Char('0')));
            QVERIFY(QRegularExpression(QStringLiteral("^\\d{5}$"))
                        .match(draws.at(i)[QStringLiteral("number")].toString())
                        .hasMatch());
            if (i > 0)
                QVERIFY(draws.at(i)[QStringLiteral("number")] != draws.at(i - 1)[QStringLiteral("number")]);
        }
        QCOMPARE(history(100000).size(), 500);
        // Page numbers start at 1: page 2 of size 10 skips the ten draws 143 to 134 and begins
        // with 133.
        QCOMPARE(history(10, 2).at(0)[QStringLiteral("period")].toString(), QStringLiteral("20261216133"));
    }

    // QtTest runs private slots that return void and take no arguments, so this helper, which
    // returns an object, is not run as a test.
    QJsonObject nextDrawTime()
    {
        return exchange(m_manager, "POST",
                        QUrl(service + QStringLiteral("/vq/app/common/next_time?lotteryName=cqssc")))
            .json();
    }

    void nextDrawTimeIsWholeSecondsAsANumber()
    {
        const QJsonObject reply = nextDrawTime();
        // Compares JSON values and not their text, so a number sent as a string would fail. Plan
        // replies differ: planRows expects their status as text.
        QCOMPARE(reply.value(QStringLiteral("status")), QJsonValue(0));
        QCOMPARE(reply.value(QStringLiteral("data")), QJsonValue(570));
    }

    void nextDrawTimeCountsToTheFirstUnpublishedDraw()
    {
        // Due at 23:50:00, published two seconds later: until then the client must keep polling
        // for it, not count down to the draw after it.
        m_clock.set(chinaTime(QStringLiteral("2026-12-16 23:50:01")));
        QCOMPARE(nextDrawTime().value(QStringLiteral("data")), QJsonValue(0));
        m_clock.set(chinaTime(QStringLiteral("2026-12-16 23:50:02")));
        // Draw 144 is out, so the count runs to the due time of the next draw, midnight: 600 - 2 =
        // 598.
        QCOMPARE(nextDrawTime().value(QStringLiteral("data")), QJsonValue(598));
    }

    void historyShowsANewDrawOnlyAfterItsDueTime()
    {
        const QString before = history(1).at(0)[QStringLiteral("number")].toString();
        m_clock.set(chinaTime(QStringLiteral("2026-12-16 23:50:00")));
        QCOMPARE(newestPeriod(), QStringLiteral("20261216143"));
        QCOMPARE(history(1).at(0)[QStringLiteral("number")].toString(), before);
        m_clock.set(chinaTime(QStringLiteral("2026-12-16 23:50:01")));
        QCOMPARE(newestPeriod(), QStringLiteral("20261216143"));
        m_clock.set(chinaTime(QStringLiteral("2026-12-16 23:50:02")));
        QCOMPARE(newestPeriod(), QStringLiteral("20261216144"));
        QVERIFY(history(1).at(0)[QStringLiteral("number")].toString() != before);

        // The day's last draw is followed by the next day's first.
        m_clock.set(chinaTime(QStringLiteral("2026-12-17 00:00:02")));
        // Draw 001 is due at midnight and published two seconds later. It carries the new date,
        // while 144 keeps the date of the day before.
        const QJsonArray draws = history(2);
        QCOMPARE(draws.at(0)[QStringLiteral("period")].toString(), QStringLiteral("20261217001"));
        QCOMPARE(draws.at(1)[QStringLiteral("period")].toString(), QStringLiteral("20261216144"));
    }

    void pendingPlanRowSettlesOnceItsDrawIsPublished()
    {
        // Plan 1 predicts five digits for the first position, one period at a time.
        QJsonArray rows = planRows(QStringLiteral("1"), QStringLiteral("1"));
        QCOMPARE(rows.size(), 20);
        // Rows come newest first. An isWinning of 2 marks a plan still waiting for its draw; 1 is
        // a hit and 0 a miss.
        QCOMPARE(rows.at(0)[QStringLiteral("isWinning")].toString(), QStringLiteral("2"));
        QCOMPARE(rows.at(0)[QStringLiteral("awardPhase")].toString(), QStringLiteral("144"));

        // Published but not yet settled: the client sees the draw and still finds its plan waiting.
        m_clock.set(chinaTime(QStringLiteral("2026-12-16 23:50:02")));
        QVERIFY(newestPeriod().endsWith(QStringLiteral("144")));
        QCOMPARE(
            planRows(QStringLiteral("1"), QStringLiteral("1")).at(0)[QStringLiteral("awardPhase")].toString(),
            QStringLiteral("144"));

        m_clock.set(chinaTime(QStringLiteral("2026-12-16 23:50:04")));
        rows = planRows(QStringLiteral("1"), QStringLiteral("1"));
        // The plan for 144 has been judged and moved down to row 1. A waiting plan for 001, the
        // first draw of the next day, has taken the top.
        QCOMPARE(rows.at(0)[QStringLiteral("isWinning")].toString(), QStringLiteral("2"));
        QCOMPARE(rows.at(0)[QStringLiteral("awardPhase")].toString(), QStringLiteral("001"));
        QCOMPARE(rows.at(1)[QStringLiteral("awardPhase")].toString(), QStringLiteral("144"));

        // Every settled row is judged against the published numbers.
        QMap<QString, QString> numbers;
        // Keyed by the last three digits, because plan rows name a period without its date. The 50
        // draws are 144 down to 095, so no key occurs twice.
        for (const QJsonValue& draw : history(50))
            numbers.insert(draw[QStringLiteral("period")].toString().right(3),
                           draw[QStringLiteral("number")].toString());
        for (int i = 1; i < rows.size(); ++i) {
            const QString drawn = numbers.value(rows.at(i)[QStringLiteral("awardPhase")].toString());
            QVERIFY(!drawn.isEmpty());
            // The plan concerns the first position, so the draw's first digit is looked for among
            // the space-separated predictions. With predictions 1 3 5 7 9, a draw of 30482 is a
            // hit and 40482 a miss.
            const bool hit = rows.at(i)[QStringLiteral("planNumber")]
                                 .toString()
                                 .split(QLatin1Char(' '))
                                 .contains(drawn.left(1));
            QCOMPARE(rows.at(i)[QStringLiteral("isWinning")].toString(),
                     hit ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }

    void planRowsSpanThePeriodCount_data()
    {
        QTest::addColumn<QString>("planId");
        QTest::addColumn<int>("phase");
        QTest::newRow("one period") << QStringLiteral("6") << 1;
        QTest::newRow("two periods") << QStringLiteral("7") << 2;
        QTest::newRow("three periods, numbers in lines") << QStringLiteral("8") << 3;
    }

    void planRowsSpanThePeriodCount()
    {
        QFETCH(QString, planId);
        QFETCH(int, phase);
        const QJsonArray rows = planRows(planId, QString::number(phase));
        QCOMPARE(rows.size(), 20);
        int previousEnd = 144;
        for (int i = 0; i < rows.size(); ++i) {
            // payPhase is one period or a range. Without a dash, first and last are the same
            // element; 021-023 gives 21 and 23, a difference of 2, which three periods allow and
            // two do not.
            const QStringList span =
                rows.at(i)[QStringLiteral("payPhase")].toString().split(QLatin1Char('-'));
            const int first = span.first().toInt();
            const int last = span.last().toInt();
            const int award = rows.at(i)[QStringLiteral("awardPhase")].toString().toInt();
            QVERIFY(span.size() == 1 || last > first);
            QVERIFY(last - first < phase);
            QVERIFY(award >= first && award <= last);
            // previousEnd holds the first period of the row above, which is newer, so an older
            // plan must have been decided before the newer one began. Row 0 has nothing above it
            // and is exempt, as its award may be 144 itself.
            QVERIFY(award < previousEnd || i == 0);
            QCOMPARE(rows.at(i)[QStringLiteral("isWinning")].toString() == QStringLiteral("2"), i == 0);
            previousEnd = first;
        }
        const QString numbers = rows.at(0)[QStringLiteral("planNumber")].toString();
        QCOMPARE(rows.at(0)[QStringLiteral("planName")].toString().contains(QStringLiteral("注")),
                 numbers.contains(QLatin1Char('\n')));
    }

    void shortIntervalsKeepTheStartDate_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("period");
        QTest::newRow("one second, after midnight")
            << 1 << QStringLiteral("2026-12-16 00:20:05") << QStringLiteral("20261216206");
        // Short intervals give more draws a day than three digits can count, and the expected
        // numbers start again after 999. At 15:02:30, 54150 seconds into the day, 2707 intervals
        // of 20 seconds have passed; 2707 - 2 * 999 = 709, and counting from 1 gives 710.
        QTest::newRow("twenty seconds, afternoon")
            << 20 << QStringLiteral("2026-12-16 15:02:30") << QStringLiteral("20261216710");
        QTest::newRow("a minute, late evening")
            << 60 << QStringLiteral("2026-12-16 23:59:30") << QStringLiteral("20261216441");
    }

    void shortIntervalsKeepTheStartDate()
    {
        QFETCH(int, interval);
        QFETCH(QString, start);
        QFETCH(QString, period);
        const qint64 startMs = chinaTime(start).toMSecsSinceEpoch();
        const PlanService::DrawCalendar calendar(interval, startMs);
        const qint64 newest = calendar.latestPublished(startMs);
        QCOMPARE(calendar.period(newest), period);
        // Draw indexes run on across the restart: the draw at lastOfDay must be 999 and the one
        // after it 001, so no number is skipped or repeated there.
        QCOMPARE(calendar.period(calendar.lastOfDay(newest) + 1).right(3), QStringLiteral("001"));
        QCOMPARE(calendar.period(calendar.lastOfDay(newest)).right(3), QStringLiteral("999"));
    }

    void predictionsDependOnPlanLetterAndPeriodOnly()
    {
        const QJsonArray a = planRows(QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("A"));
        QCOMPARE(planRows(QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("A")), a);
        QVERIFY(planRows(QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("B"))
                    .at(0)[QStringLiteral("planNumber")] != a.at(0)[QStringLiteral("planNumber")]);
    }

private:
    // A reply without datas gives an empty array. Entry 0 of that is an undefined value whose text
    // is empty, so a failed request shows up as a failed comparison and not as a crash.
    QJsonArray history(int pageSize, int pageNumber = 1)
    {
        const HttpExchange reply = exchange(
            m_manager, "POST",
            QUrl(
                QStringLiteral(
                    "https://127.0.0.22:8443/VQLot/lot/type/pagelist?PageNum=%1&PageSize=%2&table_name=cqssc")
                    .arg(pageNumber)
                    .arg(pageSize)));
        return reply.json().value(QStringLiteral("datas")).toArray();
    }

    QString newestPeriod() { return history(1).at(0)[QStringLiteral("period")].toString(); }

    // The letter travels as planNum. A reply whose status is not the text 0 becomes an empty
    // array, which the row count checks catch.
    QJsonArray planRows(const QString& planId, const QString& phase,
                        const QString& letter = QStringLiteral("A"))
    {
        const QJsonObject reply =
            exchange(
                m_manager, "POST",
                QUrl(service +
                     QStringLiteral("/vq/app/plan/select?planInfoId=%1&planNum=%2&phase=%3&uid=%4&appId=10")
                         .arg(planId, letter, phase, m_uid)))
                .json();
        return reply.value(QStringLiteral("status")).toString() == QStringLiteral("0")
                   ? reply.value(QStringLiteral("data")).toArray()
                   : QJsonArray();
    }

    // Members are destroyed from last to first, so the service goes before the log, clock and data
    // directory handed to it. Keep those declared above m_service.
    QTemporaryDir m_data;
    ManualClock m_clock{chinaTime(QStringLiteral("2026-12-16 23:40:30"))};
    LogCapture m_log;
    std::unique_ptr<PlanService::Service> m_service;
    QNetworkAccessManager m_manager;
    QString m_uid;
};

QTEST_MAIN(TestPlanServiceDraws)
#include "test_planservice_draws.moc"
