#include "lottery/drawrecord.h"
#include "mainwindow.h"
#include "network/networkrequest.h"
#include "replyjson.h"
#include "widgets/dialog_send.h"
#include "widgets/pushbuttonplanid.h"
#include "widgets/widget_history_opencode.h"
#include "workingfolder/deployment.h"

#include <QLineEdit>
#include <QTextEdit>
#include <QtTest>

// The costs of the draw history, plan text and send text paths that run on every new draw.
class BenchDrawsPlans : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void parseHistoryOf50Records();
    void setItemsWithOneNewDraw();
    void composePlanText_data() { addRowCounts(); }
    void composePlanText();
    void composeSendText_data() { addRowCounts(); }
    void composeSendText();

private:
    // The compositions are measured at 10, 100 and 1000 rows: their cost must grow linearly.
    static void addRowCounts();
};

void BenchDrawsPlans::initTestCase()
{
    // The hub, the main window and the carousel send requests of their own; nothing listens here, so
    // they fail quietly.
    Deployment::setServiceHost(QStringLiteral("127.0.0.71"));
}

void BenchDrawsPlans::parseHistoryOf50Records()
{
    NetWorkRequest hub;
    const QString reply = QString::fromUtf8(ReplyJson::history(ReplyJson::draws(50)));
    bool parsed = false;
    QBENCHMARK
    {
        parsed = hub.parseData(reply, 50);
    }
    QVERIFY(parsed);
}

// One new draw arriving while the history shows 50 draws: the slot refills every history row and
// sends the next-draw time request; the layout and the repaint follow in the event loop, so they are
// counted too.
void BenchDrawsPlans::setItemsWithOneNewDraw()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList history;
    const QVector<ReplyJson::Draw> draws = ReplyJson::draws(50);
    for (const ReplyJson::Draw& draw : draws)
        history.append(DrawRecord{draw.first, draw.second}.text());
    window.setItems(history);
    // The history is laid out and painted before the first measured draw.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Two draws in turn, so that every call brings a draw other than the newest one.
    const QStringList newDraws{QStringLiteral("20190101051_13579"), QStringLiteral("20190101052_24680")};
    int turn = 0;
    QBENCHMARK
    {
        window.setItems({newDraws.at(turn)});
        turn = 1 - turn;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCOMPARE(window.drawList().size(), 50);
    QCOMPARE(window.findChildren<widget_history_OpenCode*>().size(), 50);
}

void BenchDrawsPlans::addRowCounts()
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

// The message the send dialog hands to the message sender: one pressed plan, every row sent, no
// closing words.
void BenchDrawsPlans::composeSendText()
{
    QFETCH(int, rowCount);
    const QList<QJsonArray> plans{ReplyJson::planRows(rowCount)};
    Dialog_Send dialog(QStringLiteral("A"), plans, nullptr);
    dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit_send_period"))->setText(QString::number(rowCount));
    dialog.findChild<QTextEdit*>(QStringLiteral("textEdit_end"))->clear();
    QBENCHMARK
    {
        dialog.composeText(plans);
    }
    QCOMPARE(dialog.composedText().count(QStringLiteral("\r\n")), rowCount + 3);
}

QTEST_MAIN(BenchDrawsPlans)
#include "bench_draws_plans.moc"
