#include "lottery/plantext.h"
#include "replyjson.h"
#include "widgets/pushbuttonplanid.h"

#include <QSignalSpy>
#include <QtTest>

using ReplyJson::planRow;

class TestPlanText : public QObject
{
    Q_OBJECT
private slots:
    void composeText_data();
    void composeText();
    void composePlanText_storesContentTextAndLatestAwardPhaseBeforeAnnouncing();
};

namespace {

// The header brings its own leading line break. Rows end their own lines, so the footer starts
// without one.
const QByteArray header = "\r\n--------------计划开始----------------\r\n";
const QByteArray footer = "--------------计划结束----------------\r\n";

} // namespace

void TestPlanText::composeText_data()
{
    QTest::addColumn<QJsonArray>("rows");
    QTest::addColumn<QByteArray>("expected");

    // The values are payPhase, planName, planNumber, awardPhase and isWinning, in that order. An
    // isWinning of 2 prints 开奖中, 1 prints 中 and 0 prints 错. Inline numbers normally get a space
    // before the closing bracket.
    QTest::newRow("inline rows run from the oldest to the newest")
        << QJsonArray{planRow("024-026", "P1", "3", "024", "2"), planRow("021-023", "P1", "5", "022", "1")}
        << header + "021-023 P1 【5 】022期 中\r\n024-026 P1 【3 】024期 开奖中\r\n" + footer;
    QTest::newRow("numbers containing 10 get no extra space")
        << QJsonArray{planRow("024", "P1", "01 10", "024", "0")}
        << header + "024 P1 【01 10】024期 错\r\n" + footer;
    QTest::newRow("empty numbers leave out the brackets")
        << QJsonArray{planRow("024", "P1", "", "024", "1")} << header + "024 P1 024期 中\r\n" + footer;
    // The 注 in the plan name decides the layout. The numbers leave the line, lose their brackets
    // and follow after an empty line.
    QTest::newRow("a 注 row puts its numbers in a paragraph with bare line feeds")
        << QJsonArray{planRow("024-026", "五星20注", "012 345", "025", "1")}
        << header + "024-026 五星20注 025期 中\r\n\r\n012 345\n\n" + footer;
    QTest::newRow("a 注 row ignores the 10 rule") << QJsonArray{planRow("024", "10注", "01 10", "024", "0")}
                                                  << header + "024 10注 024期 错\r\n\r\n01 10\n\n" + footer;
    QTest::newRow("a 注 row without numbers gives its line only")
        << QJsonArray{planRow("024-026", "五星20注", "", "025", "2")}
        << header + "024-026 五星20注 025期 开奖中\r\n" + footer;
    QTest::newRow("paragraph and inline rows mixed")
        << QJsonArray{planRow("027", "P1", "7", "027", "2"),
                      planRow("024-026", "五星20注", "012 345", "026", "0")}
        << header + "024-026 五星20注 026期 错\r\n\r\n012 345\n\n027 P1 【7 】027期 开奖中\r\n" + footer;
    QTest::newRow("missing isWinning shows 错")
        << QJsonArray{QJsonObject{
               {"payPhase", "024"}, {"planName", "P1"}, {"planNumber", "3"}, {"awardPhase", "024"}}}
        << header + "024 P1 【3 】024期 错\r\n" + footer;
    QTest::newRow("isWinning that is not a number shows 错")
        << QJsonArray{planRow("024", "P1", "3", "024", "x")} << header + "024 P1 【3 】024期 错\r\n" + footer;
    QTest::newRow("isWinning 3 is unknown") << QJsonArray{planRow("024", "P1", "3", "024", "3")}
                                            << header + "024 P1 【3 】024期 未知\r\n" + footer;
    QTest::newRow("isWinning -1 is unknown") << QJsonArray{planRow("024", "P1", "3", "024", "-1")}
                                             << header + "024 P1 【3 】024期 未知\r\n" + footer;
    // Reading a JSON number as text gives an empty string, so even an isWinning of 1 is lost and
    // prints 错. The two spaces are the separators on either side of the empty plan name.
    QTest::newRow("fields that are JSON numbers read as empty text")
        << QJsonArray{QJsonObject{
               {"payPhase", 24}, {"planName", 1}, {"planNumber", 3}, {"awardPhase", 24}, {"isWinning", 1}}}
        << header + "  期 错\r\n" + footer;
    QTest::newRow("a row that is not an object reads as empty fields")
        << QJsonArray{QJsonValue(QStringLiteral("024"))} << header + "  期 错\r\n" + footer;
}

void TestPlanText::composeText()
{
    QFETCH(QJsonArray, rows);
    QFETCH(QByteArray, expected);

    QCOMPARE(PlanText::compose(rows).toUtf8(), expected);
}

void TestPlanText::composePlanText_storesContentTextAndLatestAwardPhaseBeforeAnnouncing()
{
    const QJsonArray rows{planRow("024-026", "P1", "3", "024", "2"),
                          planRow("021-023", "P1", "5", "022", "1")};
    PushButtonPlanId button(QStringLiteral("计划一"), QStringLiteral("7"));
    QString textWhenAnnounced;
    QString phaseWhenAnnounced;
    connect(&button, &PushButtonPlanId::requestNewData, this, [&] {
        textWhenAnnounced = button.planText();
        phaseWhenAnnounced = button.latestAwardPhase;
    });
    QSignalSpy newData(&button, &PushButtonPlanId::requestNewData);

    button.composePlanText(rows);

    QCOMPARE(newData.count(), 1);
    QCOMPARE(button.planContent(), rows);
    QCOMPARE(button.planText().toUtf8(),
             header + "021-023 P1 【5 】022期 中\r\n024-026 P1 【3 】024期 开奖中\r\n" + footer);
    QCOMPARE(button.latestAwardPhase, QStringLiteral("024"));
    QCOMPARE(textWhenAnnounced, button.planText());
    QCOMPARE(phaseWhenAnnounced, QStringLiteral("024"));
}

QTEST_MAIN(TestPlanText)
#include "test_plantext.moc"
