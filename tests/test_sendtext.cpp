#include "testsupport.h"
#include "widgets/dialog_send.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTextEdit>
#include <QtTest>

// The message that the send dialog composes from plan contents and its options, byte for byte.
class TestSendText : public QObject
{
    Q_OBJECT

private slots:
    void composesMessage_data();
    void composesMessage();

private:
    TestSupport::WorkingDirectory m_workingDirectory;
};

namespace {

const QString blockStart = QStringLiteral("\r\n--------------计划开始----------------\r\n");
const QString blockEnd = QStringLiteral("--------------结束计划----------------\r\n");

QJsonObject row(const QString& payPhase, const QString& planName, const QString& planNumber,
                const QString& awardPhase, const QString& isWinning)
{
    return QJsonObject{{"payPhase", payPhase},
                       {"planName", planName},
                       {"planNumber", planNumber},
                       {"awardPhase", awardPhase},
                       {"isWinning", isWinning}};
}

// Rows newest first, as the service lists them.
const QJsonArray threeRows{row("001-003", "五码", "12345", "003", "2"),
                           row("998-000", "五码", "01367", "999", "1"),
                           row("995-997", "五码", "24689", "996", "0")};
const QString threeRowsBlock = blockStart +
                               "995-997 A计划五码 【24689 】 996期 错\r\n"
                               "998-000 A计划五码 【01367 】 999期 中\r\n"
                               "001-003 A计划五码 【12345 】 003期 未开奖\r\n" +
                               blockEnd;

// Row i has the pay phase i and no plan number.
QJsonArray numberedRows(int count)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(row(QString::number(i), "定位", QString(), "x", "0"));
    return rows;
}

// The block of numberedRows' first count rows, oldest first.
QString numberedBlock(int count)
{
    QString block = blockStart;
    for (int i = count - 1; i >= 0; --i)
        block += QString::number(i) + " A计划定位  x期 错\r\n";
    return block + blockEnd;
}

} // namespace

void TestSendText::composesMessage_data()
{
    QTest::addColumn<QList<QJsonArray>>("plans");
    QTest::addColumn<QString>("periodText");
    QTest::addColumn<QString>("plannerText");
    QTest::addColumn<bool>("withDrawNumber");
    QTest::addColumn<QStringList>("draws"); // given to the dialog one after the other
    QTest::addColumn<QString>("closingWords");
    QTest::addColumn<QString>("expected");

    const QList<QJsonArray> three{threeRows};
    const QList<QJsonArray> eighty{numberedRows(80)};
    const QStringList noDraw;

    QTest::newRow("three rows with count 50, oldest first")
        << three << "50"
        << "A计划" << false << noDraw << QString() << threeRowsBlock;
    QTest::newRow("80 rows with count 50 take rows 49 to 0")
        << eighty << "50"
        << "A计划" << false << noDraw << QString() << numberedBlock(50);
    QTest::newRow("count -1 takes every row") << eighty << "-1"
                                              << "A计划" << false << noDraw << QString() << numberedBlock(80);
    QTest::newRow("count 0 takes no row")
        << three << "0"
        << "A计划" << false << noDraw << QString() << QString(blockStart + blockEnd);
    QTest::newRow("count that is no number takes no row")
        << three << "五十"
        << "A计划" << false << noDraw << QString() << QString(blockStart + blockEnd);
    QTest::newRow("empty count takes no row")
        << three << ""
        << "A计划" << false << noDraw << QString() << QString(blockStart + blockEnd);
    QTest::newRow("number with 10 gets no space")
        << QList<QJsonArray>{{row("1", "二码", "10 06", "2", "1")}} << "50"
        << "A计划" << false << noDraw << QString()
        << QString(blockStart + "1 A计划二码 【10 06】 2期 中\r\n" + blockEnd);
    QTest::newRow("name with 注 puts the number on its own line")
        << QList<QJsonArray>{{row("1", "5注", "12345", "2", "1"), row("0", "5注", "", "1", "0")}} << "50"
        << "A计划" << false << noDraw << QString()
        << QString(blockStart + "0 A计划5注 1期 错\r\n1 A计划5注 2期 中\r\n\r\n12345\r\n\r\n" + blockEnd);
    QTest::newRow("empty planner text leaves the plan's own name")
        << QList<QJsonArray>{{row("1", "五码", "12345", "2", "0")}} << "50"
        << "" << false << noDraw << QString()
        << QString(blockStart + "1 五码 【12345 】 2期 错\r\n" + blockEnd);
    QTest::newRow("missing fields give empty parts and 错")
        << QList<QJsonArray>{{QJsonObject{}}} << "50"
        << "A计划" << false << noDraw << QString() << QString(blockStart + " A计划  期 错\r\n" + blockEnd);
    QTest::newRow("two plans in their order")
        << QList<QJsonArray>{numberedRows(1), threeRows} << "50"
        << "A计划" << false << noDraw << QString() << QString(numberedBlock(1) + threeRowsBlock);
    QTest::newRow("closing words as typed plus a line end")
        << three << "50"
        << "A计划" << false << noDraw << "谢谢关注\n下期再见 "
        << QString(threeRowsBlock + "谢谢关注\n下期再见 \r\n");
    QTest::newRow("draw-number line after the plans, before the closing words")
        << three << "50"
        << "A计划" << true << QStringList{"20240501042_12345"} << "谢谢"
        << QString(threeRowsBlock + "重庆时时彩 第【20240501042】期 开奖号码【12345】\r\n谢谢\r\n");
    QTest::newRow("draw-number line without a known draw")
        << three << "50"
        << "A计划" << true << noDraw << QString()
        << QString(threeRowsBlock + "重庆时时彩 第【】期 开奖号码【】\r\n");
    QTest::newRow("draw without exactly one _ keeps the previous draw")
        << three << "50"
        << "A计划" << true << QStringList{"20240501041_54321", "2024_0501_12345"} << QString()
        << QString(threeRowsBlock + "重庆时时彩 第【20240501041】期 开奖号码【54321】\r\n");
    QTest::newRow("empty draw text keeps the previous draw")
        << three << "50"
        << "A计划" << true << QStringList{"20240501041_54321", ""} << QString()
        << QString(threeRowsBlock + "重庆时时彩 第【20240501041】期 开奖号码【54321】\r\n");
    QTest::newRow("a newer draw replaces the previous one")
        << three << "50"
        << "A计划" << true << QStringList{"20240501041_54321", "20240501042_12345"} << QString()
        << QString(threeRowsBlock + "重庆时时彩 第【20240501042】期 开奖号码【12345】\r\n");
    QTest::newRow("markers in the service's texts are copied as they are")
        << QList<QJsonArray>{{row("%1", "%2注", "%3", "%4", "1"), row("%5", "%2", "%1", "%3", "0")}} << "50"
        << "%1" << true << QStringList{"%2_%1"} << QString()
        << QString(blockStart + "%5 %1%2 【%1 】 %3期 错\r\n%1 %1%2注 %4期 中\r\n\r\n%3\r\n\r\n" + blockEnd +
                   "重庆时时彩 第【%2】期 开奖号码【%1】\r\n");
    QTest::newRow("no plans leave the draw line and closing words")
        << QList<QJsonArray>{} << "50"
        << "A计划" << true << QStringList{"20240501042_12345"} << "谢谢"
        << QStringLiteral("重庆时时彩 第【20240501042】期 开奖号码【12345】\r\n谢谢\r\n");
    QTest::newRow("no plans and no options give an empty message")
        << QList<QJsonArray>{} << "50"
        << "A计划" << false << noDraw << QString() << QString();
}

void TestSendText::composesMessage()
{
    QFETCH(QList<QJsonArray>, plans);
    QFETCH(QString, periodText);
    QFETCH(QString, plannerText);
    QFETCH(bool, withDrawNumber);
    QFETCH(QStringList, draws);
    QFETCH(QString, closingWords);
    QFETCH(QString, expected);

    Dialog_Send dialog("A", {}, nullptr);
    dialog.findChild<QLineEdit*>("lineEdit_send_period")->setText(periodText);
    dialog.findChild<QLineEdit*>("lineEdit_plan_name")->setText(plannerText);
    dialog.findChild<QCheckBox*>("checkBox_3")->setChecked(withDrawNumber);
    dialog.findChild<QTextEdit*>("textEdit_end")->setPlainText(closingWords);
    for (const QString& draw : draws)
        dialog.setLatestDraw(draw);

    dialog.sendPlans(plans);

    QCOMPARE(dialog.composedText(), expected);
}

QTEST_MAIN(TestSendText)
#include "test_sendtext.moc"
