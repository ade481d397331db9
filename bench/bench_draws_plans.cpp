#include "globalvariable.h"
#include "network/networkrequest.h"
#include "replyjson.h"
#include "widgets/pushbuttonplanid.h"

#include <QtTest>

// The costs of the draw history and plan text paths that run on every new draw.
class BenchDrawsPlans : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void parseHistoryOf50Records();
    void composePlanText_data();
    void composePlanText();
};

void BenchDrawsPlans::initTestCase()
{
    // The hub sends its first request at construction; nothing listens here, so it fails quietly.
    GlobalVariable::serviceHost = QStringLiteral("127.0.0.39");
}

void BenchDrawsPlans::parseHistoryOf50Records()
{
    NetWorkRequest hub;
    const QString reply = QString::fromUtf8(ReplyJson::history(ReplyJson::draws(50)));
    bool parsed = false;
    QBENCHMARK
    {
        parsed = hub.parseData(reply);
    }
    QVERIFY(parsed);
}

void BenchDrawsPlans::composePlanText_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::newRow("10 rows") << 10;
    QTest::newRow("100 rows") << 100;
    QTest::newRow("1000 rows") << 1000;
}

void BenchDrawsPlans::composePlanText()
{
    QFETCH(int, rowCount);
    const QJsonArray rows = ReplyJson::planRows(rowCount);
    QString text;
    QBENCHMARK
    {
        text = PushButtonPlanId::composeText(rows);
    }
    QVERIFY(text.endsWith(QStringLiteral("--------------计划结束----------------\r\n")));
}

QTEST_MAIN(BenchDrawsPlans)
#include "bench_draws_plans.moc"
