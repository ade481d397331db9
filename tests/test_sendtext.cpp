#include "lottery/sendtext.h"
#include "testsupport.h"
#include "widgets/dialog_send.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTextEdit>
#include <QtTest>

// The message composed from plan contents and the send options, byte for byte, and the send
// dialog's options as it reads them into the message.
class TestSendText : public QObject
{
    Q_OBJECT

private slots:
    void composesMessage_data();
    void composesMessage();
    void dialogReadsItsOptions_data();
    void dialogReadsItsOptions();

private:
    // Lives as long as the test object, so the rows of both tables share one folder.
    TestSupport::WorkingDirectory m_workingDirectory;
};

namespace {

// Starts with its own line end, so a blank line comes before each plan's block, also when the
// block opens the message. The constants below are built from this one and must stay after it,
// since globals in one source file are initialised in order of definition.
const QString blockStart = QStringLiteral("\r\n--------------计划开始----------------\r\n");
const QString blockEnd = QStringLiteral("--------------结束计划----------------\r\n");

// Takes text for each field, as compose() reads these fields as strings.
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
// The same three rows turned round. isWinning "0" gives 错, "1" gives 中 and "2" gives 未开奖; the
// number is followed by a space inside its brackets.
const QString threeRowsBlock = blockStart +
                               "995-997 A计划五码 【24689 】 996期 错\r\n"
                               "998-000 A计划五码 【01367 】 999期 中\r\n"
                               "001-003 A计划五码 【12345 】 003期 未开奖\r\n" +
                               blockEnd;

// Row i has the pay phase i and no plan number.
QJsonArray numberedRows(int count)
{
    QJsonArray rows;
    // Without a plan number the line has no brackets, and isWinning "0" makes each line end in 错,
    // so the lines differ by i alone.
    for (int i = 0; i < count; ++i)
        rows.append(row(QString::number(i), "定位", QString(), "x", "0"));
    return rows;
}

// The block of numberedRows' first count rows, oldest first.
QString numberedBlock(int count)
{
    QString block = blockStart;
    // Counts down because the input is newest first: a count of 2 gives the line for 1, then the
    // line for 0. The two spaces after the name are the separators on either side of the empty
    // number.
    for (int i = count - 1; i >= 0; --i)
        block += QString::number(i) + " A计划定位  x期 错\r\n";
    return block + blockEnd;
}

} // namespace

void TestSendText::composesMessage_data()
{
    QTest::addColumn<QList<QJsonArray>>("plans");
    QTest::addColumn<int>("rowsPerPlan");
    // Plain literals may be streamed into the QString columns, as QtTest turns a const char* into
    // a QString. Other values must have exactly the type of their column.
    QTest::addColumn<QString>("plannerText");
    QTest::addColumn<bool>("withDrawLine");
    QTest::addColumn<QString>("draw"); // "period_numbers"; empty while no draw is known
    QTest::addColumn<QString>("closingWords");
    QTest::addColumn<QString>("expected");

    const QList<QJsonArray> three{threeRows};
    const QList<QJsonArray> eighty{numberedRows(80)};

    QTest::newRow("three rows with count 50, oldest first")
        << three << 50 << "A计划" << false << QString() << QString() << threeRowsBlock;
    // The limit is applied before the order is reversed: the first 50 rows of the list, 0 to 49,
    // are taken and then written from 49 down to 0.
    QTest::newRow("80 rows with count 50 take rows 49 to 0")
        << eighty << 50 << "A计划" << false << QString() << QString() << numberedBlock(50);
    QTest::newRow("count -1 takes every row")
        << eighty << -1 << "A计划" << false << QString() << QString() << numberedBlock(80);
    // A count of 0 still writes the start and end lines, with nothing between them. It must not be
    // mixed up with -1, which sets no limit.
    QTest::newRow("count 0 takes no row")
        << three << 0 << "A计划" << false << QString() << QString() << QString(blockStart + blockEnd);
    // The space before the closing bracket is left out as soon as the number contains "10": "10
    // 06" becomes 【10 06】, while "12345" becomes 【12345 】.
    QTest::newRow("number with 10 gets no space")
        << QList<QJsonArray>{{row("1", "二码", "10 06", "2", "1")}} << 50 << "A计划" << false << QString()
        << QString() << QString(blockStart + "1 A计划二码 【10 06】 2期 中\r\n" + blockEnd);
    // With 注 in the name the number moves below its line, between blank lines and without
    // brackets. The older row has no number and gets no extra lines, and its line has a single
    // space after the name.
    QTest::newRow("name with 注 puts the number on its own line")
        << QList<QJsonArray>{{row("1", "5注", "12345", "2", "1"), row("0", "5注", "", "1", "0")}} << 50
        << "A计划" << false << QString() << QString()
        << QString(blockStart + "0 A计划5注 1期 错\r\n1 A计划5注 2期 中\r\n\r\n12345\r\n\r\n" + blockEnd);
    QTest::newRow("empty planner text leaves the plan's own name")
        << QList<QJsonArray>{{row("1", "五码", "12345", "2", "0")}} << 50 << "" << false << QString()
        << QString() << QString(blockStart + "1 五码 【12345 】 2期 错\r\n" + blockEnd);
    // A missing isWinning is neither "1" nor "2", so it falls to 错, the result for any other
    // value.
    QTest::newRow("missing fields give empty parts and 错")
        << QList<QJsonArray>{{QJsonObject{}}} << 50 << "A计划" << false << QString() << QString()
        << QString(blockStart + " A计划  期 错\r\n" + blockEnd);
    // isWinning is the number 1 here, yet the line ends in 错: a JSON number is not converted to
    // text, so it does not match "1".
    QTest::newRow("fields that are JSON numbers read as empty text")
        << QList<QJsonArray>{{QJsonObject{
               {"payPhase", 1}, {"planName", 2}, {"planNumber", 3}, {"awardPhase", 4}, {"isWinning", 1}}}}
        << 50 << "A计划" << false << QString() << QString()
        << QString(blockStart + " A计划  期 错\r\n" + blockEnd);
    QTest::newRow("two plans in their order")
        << QList<QJsonArray>{numberedRows(1), threeRows} << 50 << "A计划" << false << QString() << QString()
        << QString(numberedBlock(1) + threeRowsBlock);
    // The line break inside the typed words stays a bare \n and the trailing space is kept; just
    // the end that is added uses \r\n.
    QTest::newRow("closing words as typed plus a line end")
        << three << 50 << "A计划" << false << QString() << "谢谢关注\n下期再见 "
        << QString(threeRowsBlock + "谢谢关注\n下期再见 \r\n");
    QTest::newRow("draw-number line after the plans, before the closing words")
        << three << 50 << "A计划" << true << "20240501042_12345"
        << "谢谢" << QString(threeRowsBlock + "重庆时时彩 第【20240501042】期 开奖号码【12345】\r\n谢谢\r\n");
    QTest::newRow("draw-number line without a known draw")
        << three << 50 << "A计划" << true << QString() << QString()
        << QString(threeRowsBlock + "重庆时时彩 第【】期 开奖号码【】\r\n");
    // Filling a template with one arg() call after another would replace markers that came in with
    // earlier values. Here the planner text, row fields and draw all contain such markers, and
    // they must reach the message unchanged.
    QTest::newRow("markers in the service's texts are copied as they are")
        << QList<QJsonArray>{{row("%1", "%2注", "%3", "%4", "1"), row("%5", "%2", "%1", "%3", "0")}} << 50
        << "%1" << true << "%2_%1" << QString()
        << QString(blockStart + "%5 %1%2 【%1 】 %3期 错\r\n%1 %1%2注 %4期 中\r\n\r\n%3\r\n\r\n" + blockEnd +
                   "重庆时时彩 第【%2】期 开奖号码【%1】\r\n");
    QTest::newRow("no plans leave the draw line and closing words")
        << QList<QJsonArray>{} << 50 << "A计划" << true << "20240501042_12345"
        << "谢谢" << QStringLiteral("重庆时时彩 第【20240501042】期 开奖号码【12345】\r\n谢谢\r\n");
    // The block lines belong to the plans, so without a plan not even a line end is written.
    QTest::newRow("no plans and no options give an empty message")
        << QList<QJsonArray>{} << 50 << "A计划" << false << QString() << QString() << QString();
}

void TestSendText::composesMessage()
{
    QFETCH(QList<QJsonArray>, plans);
    QFETCH(int, rowsPerPlan);
    QFETCH(QString, plannerText);
    QFETCH(bool, withDrawLine);
    QFETCH(QString, draw);
    QFETCH(QString, closingWords);
    QFETCH(QString, expected);

    SendText::Options options;
    options.rowsPerPlan = rowsPerPlan;
    options.plannerText = plannerText;
    // Two states are kept apart: an unset draw gives no draw line, while an empty DrawRecord gives
    // the line with empty brackets. Text that does not parse, such as the empty string, falls back
    // to the empty record.
    if (withDrawLine)
        options.draw = DrawRecord::parse(draw).value_or(DrawRecord());
    options.closingWords = closingWords;

    QCOMPARE(SendText::compose(plans, options), expected);
}

void TestSendText::dialogReadsItsOptions_data()
{
    QTest::addColumn<QString>("periodText");
    QTest::addColumn<QString>("plannerText");
    QTest::addColumn<bool>("withDrawNumber");
    QTest::addColumn<QStringList>("draws"); // given to the dialog one after the other
    QTest::addColumn<QString>("closingWords");
    QTest::addColumn<QString>("expected");

    // A typed empty list, so that the rows stream a QStringList as the draws column requires.
    const QStringList noDraw;

    // The count of 2 takes the two newest rows, so 995-997 drops out and 998-000 comes first as
    // the older of the two.
    QTest::newRow("every option") << "2"
                                  << "B计划" << true << QStringList{"20240501042_12345"} << "谢谢"
                                  << QString(blockStart +
                                             "998-000 B计划五码 【01367 】 999期 中\r\n"
                                             "001-003 B计划五码 【12345 】 003期 未开奖\r\n" +
                                             blockEnd +
                                             "重庆时时彩 第【20240501042】期 开奖号码【12345】\r\n谢谢\r\n");
    // Text that cannot be read as a number acts like a count of 0, not like -1, so the block stays
    // empty.
    QTest::newRow("count that is no number takes no row")
        << "五十"
        << "A计划" << false << noDraw << QString() << QString(blockStart + blockEnd);
    QTest::newRow("empty count takes no row")
        << ""
        << "A计划" << false << noDraw << QString() << QString(blockStart + blockEnd);
    QTest::newRow("draw-number line without a known draw")
        << "50"
        << "A计划" << true << noDraw << QString()
        << QString(threeRowsBlock + "重庆时时彩 第【】期 开奖号码【】\r\n");
    // The second text has two underscores and is rejected as a whole; the draw accepted before it
    // stays in use.
    QTest::newRow("draw without exactly one _ keeps the previous draw")
        << "50"
        << "A计划" << true << QStringList{"20240501041_54321", "2024_0501_12345"} << QString()
        << QString(threeRowsBlock + "重庆时时彩 第【20240501041】期 开奖号码【54321】\r\n");
    QTest::newRow("empty draw text keeps the previous draw")
        << "50"
        << "A计划" << true << QStringList{"20240501041_54321", ""} << QString()
        << QString(threeRowsBlock + "重庆时时彩 第【20240501041】期 开奖号码【54321】\r\n");
    QTest::newRow("a newer draw replaces the previous one")
        << "50"
        << "A计划" << true << QStringList{"20240501041_54321", "20240501042_12345"} << QString()
        << QString(threeRowsBlock + "重庆时时彩 第【20240501042】期 开奖号码【12345】\r\n");
    // The dialog may know a draw at any time; whether it enters the message depends on the box
    // alone.
    QTest::newRow("a known draw without its box ticked gives no draw line")
        << "50"
        << "A计划" << false << QStringList{"20240501042_12345"} << QString() << threeRowsBlock;
}

void TestSendText::dialogReadsItsOptions()
{
    QFETCH(QString, periodText);
    QFETCH(QString, plannerText);
    QFETCH(bool, withDrawNumber);
    QFETCH(QStringList, draws);
    QFETCH(QString, closingWords);
    QFETCH(QString, expected);

    // Built without plans, so the rows in the message can come only from the list given to
    // sendPlans() below.
    Dialog_Send dialog("A", {}, nullptr);
    dialog.findChild<QLineEdit*>("lineEdit_send_period")->setText(periodText);
    dialog.findChild<QLineEdit*>("lineEdit_plan_name")->setText(plannerText);
    dialog.findChild<QCheckBox*>("checkBox_3")->setChecked(withDrawNumber);
    dialog.findChild<QTextEdit*>("textEdit_end")->setPlainText(closingWords);
    // Given in order, because each valid draw replaces the one before it and an invalid one must
    // leave it in place.
    for (const QString& draw : draws)
        dialog.setLatestDraw(draw);

    // No target is ticked, so the result of the send is not checked. The message has to be
    // composed all the same, and composedText() is read after this call.
    dialog.sendPlans({threeRows});

    QCOMPARE(dialog.composedText(), expected);
}

QTEST_MAIN(TestSendText)
#include "test_sendtext.moc"
