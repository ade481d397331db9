#include "network/requestretry.h"

#include <QSignalSpy>
#include <QtTest>

// Asking again after a failed request: the pause grows with every failure up to about a minute
// and starts small again after a success.
class TestRequestRetry : public QObject
{
    Q_OBJECT

private slots:
    void pauseDoublesUpToAMinuteAndResetsOnSuccess();
    void failureSchedulesOneRetry();
    void successCancelsTheScheduledRetry();
};

void TestRequestRetry::pauseDoublesUpToAMinuteAndResetsOnSuccess()
{
    RequestRetry retry;
    QList<int> pauses;
    for (int failure = 0; failure < 7; ++failure) {
        pauses.append(retry.pause());
        retry.failed();
        QVERIFY(retry.isScheduled());
        retry.retryNow();
        QVERIFY(!retry.isScheduled());
    }
    QCOMPARE(pauses, (QList<int>{3000, 6000, 12000, 24000, 48000, 60000, 60000}));

    retry.succeeded();
    QCOMPARE(retry.pause(), RequestRetry::firstPauseMs);
}

void TestRequestRetry::failureSchedulesOneRetry()
{
    RequestRetry retry;
    retry.setFirstPause(10);
    QSignalSpy due(&retry, &RequestRetry::retryDue);

    retry.failed();
    // A second failure while the retry is pending neither adds a retry nor grows the pause again.
    retry.failed();
    QCOMPARE(retry.pause(), 20);

    QVERIFY(due.wait(10000));
    QTest::qWait(50);
    QCOMPARE(due.count(), 1);
    QVERIFY(!retry.isScheduled());
}

void TestRequestRetry::successCancelsTheScheduledRetry()
{
    RequestRetry retry;
    retry.setFirstPause(10);
    QSignalSpy due(&retry, &RequestRetry::retryDue);
    retry.failed();
    retry.failed();

    retry.succeeded();

    QVERIFY(!retry.isScheduled());
    QCOMPARE(retry.pause(), 10);
    QTest::qWait(50);
    QCOMPARE(due.count(), 0);
}

QTEST_MAIN(TestRequestRetry)
#include "test_requestretry.moc"
