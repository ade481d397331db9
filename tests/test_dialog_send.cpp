#include "groupsending.h"
#include "platform/externalprograms.h"
#include "testsupport.h"
#include "widgets/dialog_send.h"
#include "widgets/frametitlebar.h"
#include "workingfolder/sendjob.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// The send dialog: its targets from the mass-texting stand-in (which lists groups.txt), its options,
// the send button's two states, closing and dragging, and the saved closing words.
class TestDialogSend : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithDefaults();
    void showsOneBoxPerTarget_data();
    void showsOneBoxPerTarget();
    void refreshReplacesBoxesAndTicks();
    void optionBoxEnablesItsLineEdit_data();
    void optionBoxEnablesItsLineEdit();
    void sendButtonSendsOnceThenStops();
    void sendThatCannotGoOut_saysWhyAndStaysIdle_data();
    void sendThatCannotGoOut_saysWhyAndStaysIdle();
    void automaticSendThatFails_endsSending();
    void unreadableSettingsLines_stillGiveTheJobToTheSender_data();
    void unreadableSettingsLines_stillGiveTheJobToTheSender();
    void longGroupTitle_isElidedInTheMiddleWithItsToolTip();
    void disabledFieldsShowDarkText();
    void closeEndsSendingBeforeSignal();
    void escapeOrCloseEndsLikeTheCloseButton_data();
    void escapeOrCloseEndsLikeTheCloseButton();
    void missingLibrary_givesNoTargetsUntilRefreshFindsIt();
    void libraryWithoutTheExport_leavesTargetsUnchanged();
    void staysInsideMainWindowWhenDragged_data();
    void staysInsideMainWindowWhenDragged();
    void closingWordsComeBackInNextDialog();
    void closingWordsTakePastedHtmlAsPlainText_data();
    void closingWordsTakePastedHtmlAsPlainText();

private:
    // Lives from init() to cleanup(), which Qt Test runs around each data row too, so the rows of
    // one test do not share this object.
    std::unique_ptr<TestSupport::WorkingDirectory> m_workingDirectory;
};

using namespace TestSupport;

namespace {

QStringList texts(const QList<QCheckBox*>& boxes)
{
    QStringList result;
    for (QCheckBox* box : boxes)
        result.append(box->text());
    return result;
}

// One list holding one plan. In a dialog made with "A" it is composed as "001-003 A计划五码 【12345 】
// 003期 未开奖" and a line end: the dialog puts its planner name before planName.
const QList<QJsonArray> onePlan{{QJsonObject{{"payPhase", "001-003"},
                                             {"planName", "五码"},
                                             {"planNumber", "12345"},
                                             {"awardPhase", "003"},
                                             {"isWinning", "2"}}}};

// Shows the dialog with every target ticked, as a user sets it up to send; false if it does not show.
bool showTicked(Dialog_Send& dialog)
{
    dialog.show();
    // QVERIFY leaves a function without a value, which a bool function cannot do, so a failed wait
    // is returned for the caller to verify.
    if (!QTest::qWaitForWindowExposed(&dialog))
        return false;
    tickAllTargets(dialog);
    return true;
}

} // namespace

void TestDialogSend::init()
{
    m_workingDirectory = std::make_unique<TestSupport::WorkingDirectory>();
}

void TestDialogSend::cleanup()
{
    // Some tests point these at missing or broken helpers. The choice is not held by the dialog
    // and would outlive it, so it is taken back after each test.
    ExternalPrograms::setMassTextingLibrary(QString());
    ExternalPrograms::setMessageSender(QString());
    m_workingDirectory.reset();
}

void TestDialogSend::startsWithDefaults()
{
    Dialog_Send dialog("C", {}, nullptr);

    QCOMPARE(dialog.sending, false);
    QCOMPARE(dialog.findChild<QLabel*>("label_title")->text(), QStringLiteral("重庆时时彩-QQ群发"));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    auto* planName = dialog.findChild<QLineEdit*>("lineEdit_plan_name");
    auto* period = dialog.findChild<QLineEdit*>("lineEdit_send_period");
    // The default planner name is the constructor's letter followed by 计划, here "C" and so "C计划".
    QCOMPARE(planName->text(), QStringLiteral("C计划"));
    QCOMPARE(period->text(), QStringLiteral("50"));
    QVERIFY(!planName->isEnabled());
    QVERIFY(!period->isEnabled());
    QCOMPARE(dialog.findChild<QPushButton*>("pushButton_send")->text(), QStringLiteral("发送"));
    QVERIFY(dialog.findChild<QTextEdit*>("textEdit_end")->toPlainText().isEmpty());
    // The dialog is not shown here, so isVisible() would be false for every child. isHidden()
    // tells whether the label itself was hidden.
    QVERIFY(dialog.findChild<QLabel*>("label_noComponent")->isHidden());
    QCOMPARE(dialog.findChild<QLabel*>("label_2")->text(),
             QStringLiteral("个别杀毒软件群发会提示风险, 请放心使用"));
}

void TestDialogSend::showsOneBoxPerTarget_data()
{
    QTest::addColumn<QByteArray>("groups");
    QTest::addColumn<QStringList>("expected");

    // A null array stands for "write no groups file"; the test asks isNull() before writing.
    QTest::newRow("no list") << QByteArray() << QStringList();
    QTest::newRow("one character") << QByteArray("x") << QStringList();
    // Only the part before | is shown, so the ids 11 and 22 do not appear. The extra line break at
    // the end yields a third box with an empty text.
    QTest::newRow("two entries and a trailing comma")
        << QByteArray("彩票交流群|11\nnight owls|22\n\n") << QStringList{"彩票交流群", "night owls", ""};
    QTest::newRow("entry without an id shows whole")
        << QByteArray("lonely\nfans|11") << QStringList{"lonely", "fans"};
}

void TestDialogSend::showsOneBoxPerTarget()
{
    QFETCH(QByteArray, groups);
    QFETCH(QStringList, expected);
    if (!groups.isNull())
        QVERIFY(writeGroups(groups));

    Dialog_Send dialog("A", {}, nullptr);

    const QList<QCheckBox*> boxes = targetBoxes(dialog);
    QCOMPARE(texts(boxes), expected);
    // Boxes start unticked, so nothing is sent to a group the user has not picked.
    for (QCheckBox* box : boxes)
        QVERIFY(!box->isChecked());
}

void TestDialogSend::refreshReplacesBoxesAndTicks()
{
    QVERIFY(writeGroups("one|1\ntwo|2"));
    Dialog_Send dialog("A", {}, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Ticked beforehand so that the check after the refresh can tell new boxes from kept ones:
    // "one" and "two" are in both lists and must still lose their ticks.
    for (QCheckBox* box : targetBoxes(dialog))
        box->setChecked(true);

    QVERIFY(writeGroups("one|1\ntwo|2\nthree|3"));
    QTest::mouseClick(dialog.findChild<QToolButton*>("toolButton_flush"), Qt::LeftButton);

    const QList<QCheckBox*> boxes = targetBoxes(dialog);
    QCOMPARE(texts(boxes), (QStringList{"one", "two", "three"}));
    for (QCheckBox* box : boxes)
        QVERIFY(!box->isChecked());
    // Counts by parent instead of by what is listed: two old boxes left behind in the contents
    // widget would make this 5.
    QCOMPARE(dialog.findChild<QWidget*>("scrollAreaWidgetContents")->findChildren<QCheckBox*>().size(), 3);
}

void TestDialogSend::optionBoxEnablesItsLineEdit_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("lineEdit");
    QTest::addColumn<QString>("enabledStyle");

    // The style sheets are compared as whole strings, so any change of spacing or colour in the
    // dialog must be repeated here. The period field differs from the name field by its own text
    // colour.
    QTest::newRow("planner name") << "checkBox_plan_name"
                                  << "lineEdit_plan_name"
                                  << "QLineEdit{background-color: rgb(255, 255, 255);};";
    QTest::newRow("period count")
        << "checkBox_send_period"
        << "lineEdit_send_period"
        << "QLineEdit{background-color: rgb(255, 255, 255);color:rgb(0, 183, 238);};";
}

void TestDialogSend::optionBoxEnablesItsLineEdit()
{
    QFETCH(QString, option);
    QFETCH(QString, lineEdit);
    QFETCH(QString, enabledStyle);
    const QString greyStyle = "QLineEdit{background-color: rgb(180, 180, 180);color: rgb(64, 64, 64);};";
    Dialog_Send dialog("A", {}, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* box = dialog.findChild<QCheckBox*>(option);
    auto* edit = dialog.findChild<QLineEdit*>(lineEdit);
    QCOMPARE(edit->styleSheet(), greyStyle);

    // click() acts like the user and emits clicked(), which setChecked() does not, so the test
    // holds whichever of the box's signals the dialog listens to.
    box->click();
    QVERIFY(edit->isEnabled());
    QCOMPARE(edit->styleSheet(), enabledStyle);
    // A disabled widget does not accept focus, so the dialog has to enable the field before it
    // moves the focus there.
    QVERIFY(edit->hasFocus());

    box->click();
    QVERIFY(!edit->isEnabled());
    QCOMPARE(edit->styleSheet(), greyStyle);
}

void TestDialogSend::sendButtonSendsOnceThenStops()
{
    QVERIFY(writeGroups("fans|11"));
    Dialog_Send dialog("A", onePlan, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* send = dialog.findChild<QPushButton*>("pushButton_send");
    auto* options = dialog.findChild<QFrame*>("frame_main");
    tickAllTargets(dialog);

    QTest::mouseClick(send, Qt::LeftButton);

    QVERIFY(dialog.sending);
    QCOMPARE(send->text(), QStringLiteral("停止发送"));
    QVERIFY(!options->isEnabled());
    QVERIFY(dialog.composedText().contains("001-003 A计划五码 【12345 】 003期 未开奖\r\n"));
    QCOMPARE(SendJob::read().message, dialog.composedText());

    QVERIFY(QFile::remove("fzconfig.ini"));
    QTest::mouseClick(send, Qt::LeftButton);

    QVERIFY(!dialog.sending);
    QCOMPARE(send->text(), QStringLiteral("发送"));
    QVERIFY(options->isEnabled());
    QVERIFY(!QFile::exists("fzconfig.ini"));
}

void TestDialogSend::sendThatCannotGoOut_saysWhyAndStaysIdle_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("why");

    QTest::newRow("no group ticked") << "no tick" << QStringLiteral("请先勾选要发送的群");
    // Such a group has a box that can be ticked but gives no id to send to, so the dialog answers
    // as if nothing were ticked.
    QTest::newRow("only groups without an id ticked") << "no id" << QStringLiteral("请先勾选要发送的群");
    QTest::newRow("no mass-texting library") << "no library" << QStringLiteral("未找到群发组件");
    QTest::newRow("library without the window query") << "no export" << QStringLiteral("未找到群发组件");
    QTest::newRow("no message sender") << "no sender" << QStringLiteral("未找到群发组件");
    QTest::newRow("job cannot be written")
        << "unwritable" << QStringLiteral("群发内容无法保存，请检查程序目录");
    QTest::newRow("sender cannot start") << "broken sender" << QStringLiteral("群发组件无法启动");
}

void TestDialogSend::sendThatCannotGoOut_saysWhyAndStaysIdle()
{
    QFETCH(QString, fault);
    QFETCH(QString, why);
    QVERIFY(writeGroups(fault == "no id" ? "lonely" : "fans|11"));
    if (fault == "no library")
        ExternalPrograms::setMassTextingLibrary(m_workingDirectory->filePath("missing"));
    if (fault == "no export")
        ExternalPrograms::setMassTextingLibrary(ExternalPrograms::helperLibrary("NoGroupWindows"));
    if (fault == "no sender")
        ExternalPrograms::setMessageSender(m_workingDirectory->filePath("missing"));
    if (fault == "unwritable")
        QVERIFY(QDir().mkdir("fzconfig.ini"));
    if (fault == "broken sender") {
        // Found and executable, yet no program the system can start.
        QFile broken(m_workingDirectory->filePath(ExternalPrograms::executableFileName("broken")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a program\n");
        broken.close();
        QVERIFY(broken.setPermissions(broken.permissions() | QFileDevice::ExeOwner));
        ExternalPrograms::setMessageSender(broken.fileName());
    }
    Dialog_Send dialog("A", onePlan, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (fault != "no tick")
        tickAllTargets(dialog);
    auto* send = dialog.findChild<QPushButton*>("pushButton_send");

    QTest::mouseClick(send, Qt::LeftButton);

    QVERIFY(!dialog.sending);
    QCOMPARE(send->text(), QStringLiteral("发送"));
    QVERIFY(dialog.findChild<QFrame*>("frame_main")->isEnabled());
    QCOMPARE(dialog.findChild<QLabel*>("label_2")->text(), why);
    QCOMPARE(QFileInfo("fzconfig.ini").isFile(), fault == "broken sender");
    QTest::qWait(300);
    QVERIFY(!QFile::exists("outbox.log"));

    // Once it can go out, the send goes out and the notice line shows its own text again.
    if (fault == "no tick") {
        tickAllTargets(dialog);
        QTest::mouseClick(send, Qt::LeftButton);
        QVERIFY(dialog.sending);
        QCOMPARE(dialog.findChild<QLabel*>("label_2")->text(),
                 QStringLiteral("个别杀毒软件群发会提示风险, 请放心使用"));
        QCOMPARE(SendJob::read().targetIds, QStringList{"11"});
    }
}

// After each draw the main window sends again through the dialog; a send that fails then ends the
// sending as a refused press does.
void TestDialogSend::automaticSendThatFails_endsSending()
{
    QVERIFY(writeGroups("fans|11"));
    Dialog_Send dialog("A", onePlan, nullptr);
    QVERIFY(showTicked(dialog));
    QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_send"), Qt::LeftButton);
    QVERIFY(dialog.sending);
    // The first send must succeed to get the dialog into the sending state. Its job file is then
    // replaced by a directory, so the next write fails.
    QVERIFY(QFile::remove("fzconfig.ini"));
    QVERIFY(QDir().mkdir("fzconfig.ini"));

    // Called directly, without the button, the way a later draw triggers it. The false result
    // tells the caller that nothing went out, and the dialog has already reset itself by then.
    QVERIFY(!dialog.sendPlans(onePlan));

    QVERIFY(!dialog.sending);
    QCOMPARE(dialog.findChild<QPushButton*>("pushButton_send")->text(), QStringLiteral("发送"));
    QVERIFY(dialog.findChild<QFrame*>("frame_main")->isEnabled());
    QCOMPARE(dialog.findChild<QLabel*>("label_2")->text(),
             QStringLiteral("群发内容无法保存，请检查程序目录"));
}

void TestDialogSend::unreadableSettingsLines_stillGiveTheJobToTheSender_data()
{
    QTest::addColumn<QByteArray>("unreadable");
    QTest::newRow("a line without =") << QByteArray("a stray line\n");
    QTest::newRow("a [ without ]") << QByteArray("[Broken\nx=1\n");
    // The old IDS value sits under a header that is never closed; the job read back must hold
    // "11," and not "old".
    QTest::newRow("an unclosed job group") << QByteArray("[MsgSender\nIDS=old\n");
}

void TestDialogSend::unreadableSettingsLines_stillGiveTheJobToTheSender()
{
    QFETCH(QByteArray, unreadable);
    {
        QFile ini("fzconfig.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[LoginWidget]\naccount=@ByteArray(YWNjb3VudA==)\n" + unreadable);
    }
    QVERIFY(writeGroups("fans|11"));
    Dialog_Send dialog("A", onePlan, nullptr);
    QVERIFY(showTicked(dialog));

    QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_send"), Qt::LeftButton);

    QVERIFY(dialog.sending);
    QCOMPARE(SendJob::read().targetIds, QStringList{"11"});
    QCOMPARE(SendJob::read().message, dialog.composedText());
    QCOMPARE(SendJob::read().format, QStringLiteral("text"));
    QSettings settings("fzconfig.ini", QSettings::IniFormat);
    QCOMPARE(settings.value("LoginWidget/account").toByteArray(), QByteArray("YWNjb3VudA=="));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists("outbox.log"), 20000);
}

void TestDialogSend::longGroupTitle_isElidedInTheMiddleWithItsToolTip()
{
    QVERIFY(writeGroups("short|22"));
    // Serves as the measure: a dialog with only a short title, whose size the long title must not
    // change.
    Dialog_Send shortTitles("A", {}, nullptr);
    shortTitles.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shortTitles));
    // Five characters twelve times and one closing character make 61. The different last character
    // shows that the end of the title survives the shortening.
    const QString longTitle = QStringLiteral("重庆时时彩").repeated(12) + QStringLiteral("尾");
    QVERIFY(writeGroups((longTitle + "|11\nshort|22").toUtf8()));
    Dialog_Send dialog("A", {}, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QCOMPARE(dialog.size(), shortTitles.size());
    const QList<QCheckBox*> boxes = targetBoxes(dialog);
    auto* list = dialog.findChild<QScrollArea*>("scrollArea");
    // Polled, because the shortening depends on the width the layout gives the box and may come
    // after the window is exposed.
    QTRY_VERIFY(boxes.first()->text() != longTitle);
    const QString shown = boxes.first()->text();
    // U+2026 is the ellipsis. With both ends of the title still there, it must stand somewhere
    // between them.
    QVERIFY2(shown.startsWith(QStringLiteral("重庆")) && shown.endsWith(QStringLiteral("尾")) &&
                 shown.contains(QChar(0x2026)),
             qPrintable(shown));
    QCOMPARE(boxes.first()->toolTip(), longTitle);
    QVERIFY(boxes.first()->width() <= list->viewport()->width());
    // A maximum of 0 means there is nothing to scroll sideways: the row was shortened to the
    // viewport and did not widen the list.
    QVERIFY(list->horizontalScrollBar()->maximum() == 0);
    QCOMPARE(boxes.last()->text(), QStringLiteral("short"));
    // A title shown whole needs no tooltip, so only shortened boxes carry one.
    QVERIFY(boxes.last()->toolTip().isEmpty());
}

void TestDialogSend::disabledFieldsShowDarkText()
{
    Dialog_Send dialog("A", {}, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (const char* name : {"lineEdit_plan_name", "lineEdit_send_period"}) {
        auto* edit = dialog.findChild<QLineEdit*>(name);
        // The disabled style's rgb(64, 64, 64) gives a qGray of 64, well under the limit of 100.
        // The field's name is the failure message, since the loop checks two of them.
        QVERIFY(!edit->isEnabled());
        // Well apart from the grey (180) it stands on.
        QVERIFY2(qGray(edit->palette().color(QPalette::Disabled, QPalette::Text).rgb()) < 100, name);
    }
}

void TestDialogSend::closeEndsSendingBeforeSignal()
{
    QVERIFY(writeGroups("fans|11"));
    Dialog_Send dialog("A", onePlan, nullptr);
    QVERIFY(showTicked(dialog));
    QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_send"), Qt::LeftButton);
    QVERIFY(dialog.sending);
    QList<bool> sendingAtSignal;
    // Records the flag at the moment the signal arrives. Read after the click it would be false
    // even if the dialog had cleared it too late for the owner.
    connect(&dialog, &Dialog_Send::dialogClose, this, [&] { sendingAtSignal.append(dialog.sending); });

    QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_close"), Qt::LeftButton);

    QCOMPARE(sendingAtSignal, QList<bool>{false});
    // The button only announces the wish to close; hiding or destroying the dialog is left to
    // whoever receives the signal.
    QVERIFY(dialog.isVisible());
}

void TestDialogSend::escapeOrCloseEndsLikeTheCloseButton_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<bool>("sendingBefore");

    QTest::newRow("Escape while sending") << true << true;
    QTest::newRow("Escape while idle") << true << false;
    QTest::newRow("close() while sending") << false << true;
    QTest::newRow("close() while idle") << false << false;
}

void TestDialogSend::escapeOrCloseEndsLikeTheCloseButton()
{
    QFETCH(bool, byEscape);
    QFETCH(bool, sendingBefore);
    QVERIFY(writeGroups("fans|11"));
    Dialog_Send dialog("A", onePlan, nullptr);
    QVERIFY(showTicked(dialog));
    if (sendingBefore)
        QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_send"), Qt::LeftButton);
    // Guards the setup: a send that failed to start would turn a "while sending" row into a second
    // idle one.
    QCOMPARE(dialog.sending, sendingBefore);
    QList<bool> sendingAtSignal;
    connect(&dialog, &Dialog_Send::dialogClose, this, [&] { sendingAtSignal.append(dialog.sending); });

    if (byEscape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();

    // Exactly one entry is expected, so the signal must come once on either way out, when idle as
    // well, and after the flag is cleared.
    QCOMPARE(sendingAtSignal, QList<bool>{false});
    QVERIFY(!dialog.sending);
}

void TestDialogSend::missingLibrary_givesNoTargetsUntilRefreshFindsIt()
{
    QVERIFY(writeGroups("one|1\ntwo|2"));
    // The path uses the platform's own library file name but has no file behind it yet, so the
    // first look-ups fail and a later copy can make the same path valid.
    const QString installed =
        m_workingDirectory->filePath(ExternalPrograms::sharedLibraryFileName("ZAVadoVevivav"));
    ExternalPrograms::setMassTextingLibrary(installed);
    Dialog_Send dialog("A", {}, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* refresh = dialog.findChild<QToolButton*>("toolButton_flush");
    auto* missing = dialog.findChild<QLabel*>("label_noComponent");
    QVERIFY(targetBoxes(dialog).isEmpty());
    QVERIFY(missing->isVisible());
    // A refresh that fails again must keep the notice, and must not stop the dialog from trying
    // the path anew at the next refresh.
    QTest::mouseClick(refresh, Qt::LeftButton);
    QVERIFY(targetBoxes(dialog).isEmpty());
    QVERIFY(missing->isVisible());

    // The library turns up where the dialog looks for it: the next refresh loads it.
    QVERIFY(QFile::copy(ExternalPrograms::helperLibrary("ZAVadoVevivav"), installed));
    QTest::mouseClick(refresh, Qt::LeftButton);

    QCOMPARE(texts(targetBoxes(dialog)), (QStringList{"one", "two"}));
    QVERIFY(!missing->isVisible());
}

void TestDialogSend::libraryWithoutTheExport_leavesTargetsUnchanged()
{
    QVERIFY(writeGroups("one|1\ntwo|2"));
    const QString library = ExternalPrograms::helperLibrary("NoGroupWindows");
    QVERIFY(QFileInfo(library).isAbsolute());
    ExternalPrograms::setMassTextingLibrary(library);
    Dialog_Send dialog("A", {}, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(targetBoxes(dialog).isEmpty());
    // This library supplies no groups, so a box is put in by hand to have something that the
    // failed refresh could wrongly clear.
    dialog.createCheckBoxes(dialog.findChild<QVBoxLayout*>("verticalLayout_items"), {"earlier|9"});
    const QList<QCheckBox*> earlier = targetBoxes(dialog);
    earlier.first()->setChecked(true);

    QTest::mouseClick(dialog.findChild<QToolButton*>("toolButton_flush"), Qt::LeftButton);

    // Compares pointers, so the boxes must be the same objects; rebuilt boxes with equal texts
    // would not pass. The tick has to survive as well.
    QCOMPARE(targetBoxes(dialog), earlier);
    QVERIFY(earlier.first()->isChecked());
}

void TestDialogSend::staysInsideMainWindowWhenDragged_data()
{
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<bool>("moves");

    // The main window spans x 100..900 and y 100..700; the dialog starts at (200, 150).
    QTest::newRow("inside") << QPoint(10, 20) << true;
    // Touching an edge is allowed: 200 - 100 = 100 is the window's left side, while one pixel more
    // gives 99 and is refused.
    QTest::newRow("onto the left edge") << QPoint(-100, 0) << true;
    QTest::newRow("past the left edge") << QPoint(-101, 0) << false;
    QTest::newRow("onto the top edge") << QPoint(0, -50) << true;
    QTest::newRow("past the top edge") << QPoint(0, -51) << false;
    // 900 - 525 - 200 = 175, which puts the dialog's right side at 200 + 175 + 525 = 900.
    // Downwards the same sum is 700 - 466 - 150 = 84.
    QTest::newRow("onto the right edge") << QPoint(900 - 525 - 200, 0) << true;
    QTest::newRow("past the right edge") << QPoint(900 - 525 - 200 + 1, 0) << false;
    QTest::newRow("onto the bottom edge") << QPoint(0, 700 - 466 - 150) << true;
    QTest::newRow("past the bottom edge") << QPoint(0, 700 - 466 - 150 + 1) << false;
    // x would be fine at 205, but y would be 750. The step is refused as a whole and not applied
    // on x alone.
    QTest::newRow("inside on x but out on y") << QPoint(5, 600) << false;
}

void TestDialogSend::staysInsideMainWindowWhenDragged()
{
    QFETCH(QPoint, step);
    QFETCH(bool, moves);
    QWidget mainWindow;
    mainWindow.setGeometry(100, 100, 800, 600);
    Dialog_Send dialog("A", {}, &mainWindow);
    // The steps in the data rows are worked out from this size, so a changed layout fails here
    // first and not as a puzzling edge case.
    QCOMPARE(dialog.size(), QSize(525, 466));
    dialog.move(200, 150);

    // Stands in for a mouse drag by sending the title bar's signal directly. The value is a step
    // from the current position, not a target.
    emit dialog.findChild<FrameTitleBar*>()->move_event(step);

    // A refused step leaves the dialog where it was; it is not moved as far as the edge.
    QCOMPARE(dialog.pos(), moves ? QPoint(200, 150) + step : QPoint(200, 150));
}

void TestDialogSend::closingWordsComeBackInNextDialog()
{
    const QString words = QStringLiteral("感谢关注，祝君好运！\n下期见 ✓");
    {
        Dialog_Send dialog("A", {}, nullptr);
        dialog.findChild<QTextEdit*>("textEdit_end")->setPlainText(words);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_save"), Qt::LeftButton);
    }

    QSettings settings("Conclusion.ini", QSettings::IniFormat);
    const QVariant stored = settings.value("Conclusion/@,9'{4U]");
    // toByteArray() would also convert a stored string, so the type is checked apart: the saved
    // value must be a byte array.
    QCOMPARE(stored.userType(), int(QMetaType::QByteArray));
    // The words are stored as Base64 of their UTF-8 bytes, which keeps the line break and the
    // non-ASCII characters plain in the INI file.
    QCOMPARE(stored.toByteArray(), words.toUtf8().toBase64());

    Dialog_Send next("A", {}, nullptr);
    QCOMPARE(next.findChild<QTextEdit*>("textEdit_end")->toPlainText(), words);
}

void TestDialogSend::closingWordsTakePastedHtmlAsPlainText_data()
{
    QTest::addColumn<QString>("source");

    // Laying out a picture makes Qt read it; a UNC path on Windows opens a connection to that host.
    QTest::newRow("remote picture") << "http://192.0.2.1/track.png";
    QTest::newRow("UNC path") << "//192.0.2.1/share/track.png";
    QTest::newRow("local file") << "file:///C:/Windows/Web/track.png";
}

void TestDialogSend::closingWordsTakePastedHtmlAsPlainText()
{
    QFETCH(QString, source);
    Dialog_Send dialog("A", {}, nullptr);
    auto* closingWords = dialog.findChild<QTextEdit*>("textEdit_end");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* pasted = new QMimeData;
    // Both forms are offered, as a browser does when copying. With plain text alone the test would
    // pass even if the editor accepted HTML.
    pasted->setHtml(QStringLiteral("<b>下期见</b><img src=\"%1\" width=1 height=1>").arg(source));
    pasted->setText(QStringLiteral("下期见"));
    // The clipboard takes ownership of the mime data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(pasted);

    closingWords->setFocus();
    // Pastes through the keyboard so that the editor's own choice between the offered formats is
    // what gets tested.
    QTest::keyClick(closingWords, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(closingWords->toPlainText(), QStringLiteral("下期见"));
    // Without a picture in the text there is nothing for the layout to read.
    for (QTextBlock block = closingWords->document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            QVERIFY(!fragment.fragment().charFormat().isImageFormat());
    }
    QVERIFY(!closingWords->toHtml().contains(QStringLiteral("<img")));
}

QTEST_MAIN(TestDialogSend)
#include "test_dialog_send.moc"
