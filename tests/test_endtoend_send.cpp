#include "livesending.h"
#include "workingfolder/sendjob.h"

#include <QtTest>

namespace {

const QString kHost = QStringLiteral("127.0.0.75");

} // namespace

using namespace LiveSending;

// The whole send loop as a user runs it: a plan pressed, "群发", targets ticked, "发送", and one send
// job at once and another after every draw until "停止发送", against the stand-in plan service and
// the stand-in message sender.
class TestEndToEndSend : public QObject
{
    Q_OBJECT

private slots:
    void sendsAtOnceAndAfterEveryDrawUntilStopped();

private:
    Service m_service{kHost};
};

void TestEndToEndSend::sendsAtOnceAndAfterEveryDrawUntilStopped()
{
    Session session(m_service);
    session.open("彩票交流群|10001\n测试群|10002\n");
    if (QTest::currentTestFailed())
        return;
    session.send([] { QTRY_COMPARE_WITH_TIMEOUT(outbox().size(), 4, waitForDrawsMs(3)); });
    if (QTest::currentTestFailed())
        return;

    const QList<Job> jobs = outbox();
    QCOMPARE(jobs.size(), 4);
    verifyOneJobPerDraw(jobs, m_service, session.firstDraw());
    for (const Job& job : jobs) {
        QCOMPARE(job.ids, QStringLiteral("10001,10002,"));
        QCOMPARE(job.format, QStringLiteral("text"));
    }
    QCOMPARE(jobs.last().message, SendJob::read().message);
}

QTEST_MAIN(TestEndToEndSend)
#include "test_endtoend_send.moc"
