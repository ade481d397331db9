/*
 * Drives the send dialog together with a real sender process and checks what passes between them.
 * A test writes the group list, builds a dialog on it and ticks boxes; sendPlans() then composes
 * the message, stores IDS, MSG and format under MsgSender in fzconfig.ini and starts the sender,
 * which reports its delivery in outbox.log. These files are named by relative paths, so the
 * dialog, the sender and the checks must share one current folder. init() and cleanup() renew that
 * folder, so a job left by one test cannot satisfy the next.
 */
#include "groupsending.h"
#include "platform/externalprograms.h"
#include "testsupport.h"
#include "widgets/dialog_send.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTextEdit>
#include <QtTest>

#include <memory>

// The send job that the dialog hands to the message sender through fzconfig.ini, and the stand-in
// sender that picks it up.
class TestSendJob : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // QtTest pairs a slot ending in _data with the slot of the same name: the first fills a table,
    // the second runs once per row. init() and cleanup() run around each row, not just around each
    // slot.
    void writesIdsOfTickedTargets_data();
    void writesIdsOfTickedTargets();
    void writesFormatOfImageOption_data();
    void writesFormatOfImageOption();
    void keepsChineseMessageAndOtherGroups();
    void secondSendReplacesFirstJob();
    void senderFindsJobWrittenBeforeItStarts();
    void unwritableJobStartsNoSender_data();
    void unwritableJobStartsNoSender();
    void senderWithoutJobFails();

private:
    // Held by pointer so that it can be replaced between tests while the test object lives on
    // through the whole run.
    std::unique_ptr<TestSupport::WorkingDirectory> m_workingDirectory;
};

using namespace TestSupport;

namespace {

// One plan with one row. The values are JSON strings even where they look like numbers, because
// the message is composed from text fields.
const QList<QJsonArray> onePlan{{QJsonObject{{"payPhase", "001-003"},
                                             {"planName", "五码"},
                                             {"planNumber", "12345"},
                                             {"awardPhase", "003"},
                                             {"isWinning", "1"}}}};

// The object name must match the one in the dialog, since findChild() returns null when there is
// no such child.
void setClosingWords(Dialog_Send& dialog, const QString& words)
{
    dialog.findChild<QTextEdit*>("textEdit_end")->setPlainText(words);
}

// A log that does not exist yet reads as empty, so callers can poll this before the sender has
// written anything.
QByteArray readOutbox()
{
    QFile log("outbox.log");
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

} // namespace

void TestSendJob::init()
{
    m_workingDirectory = std::make_unique<WorkingDirectory>();
}

// Runs after a failed check as well, so a failing test does not pass its folder on to the next
// one.
void TestSendJob::cleanup()
{
    m_workingDirectory.reset();
}

void TestSendJob::writesIdsOfTickedTargets_data()
{
    QTest::addColumn<QByteArray>("groups");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QString>("ids");

    QTest::newRow("first and third of three")
        << QByteArray("a|11\nb|22\nc|33") << QList<int>{0, 2} << "11,33,";
    // Lines without an id still get a box, as indexes 1 and 3 are ticked here, but they add
    // nothing to the ids: ticking 0 to 3 gives "11,33,".
    QTest::newRow("entries without an id are left out")
        << QByteArray("a|11\nlonely\nc|33\n\n") << QList<int>{0, 1, 2, 3} << "11,33,";
    // A job without a target is not written: there is nobody to send it to.
    QTest::newRow("none ticked") << QByteArray("a|11\nb|22\nc|33") << QList<int>{} << "";
    QTest::newRow("no targets at all") << QByteArray() << QList<int>{} << "";
}

void TestSendJob::writesIdsOfTickedTargets()
{
    QFETCH(QByteArray, groups);
    QFETCH(QList<int>, ticked);
    QFETCH(QString, ids);
    // The group list must be on disk before the dialog is built, because the boxes are collected
    // right after construction.
    QVERIFY(writeGroups(groups));
    Dialog_Send dialog("A", onePlan, nullptr);
    const QList<QCheckBox*> boxes = targetBoxes(dialog);
    for (int index : ticked)
        boxes.at(index)->setChecked(true);

    // An empty ids column stands for a refused send: sendPlans() has to return false and leave no
    // file. A filled one requires true and a written job.
    QCOMPARE(dialog.sendPlans(onePlan), !ids.isEmpty());

    QCOMPARE(QFile::exists("fzconfig.ini"), !ids.isEmpty());
    if (!ids.isEmpty()) {
        QCOMPARE(sendJobValue("IDS"), ids);
        QCOMPARE(sendJobValue("MSG"), dialog.composedText());
    }
}

void TestSendJob::writesFormatOfImageOption_data()
{
    QTest::addColumn<bool>("image");
    QTest::addColumn<QString>("format");

    QTest::newRow("image ticked") << true << "image";
    QTest::newRow("image not ticked") << false << "text";
}

void TestSendJob::writesFormatOfImageOption()
{
    QFETCH(bool, image);
    QFETCH(QString, format);
    QVERIFY(writeGroups("a|11"));
    Dialog_Send dialog("A", onePlan, nullptr);
    tickAllTargets(dialog);
    dialog.findChild<QCheckBox*>("checkBox_isImage")->setChecked(image);

    dialog.sendPlans(onePlan);

    QCOMPARE(sendJobValue("format"), format);
}

void TestSendJob::keepsChineseMessageAndOtherGroups()
{
    {
        // The inner scope matters: QSettings writes its changes out at the latest in its
        // destructor, so the login entry is in the file before the dialog adds its job.
        QSettings login("fzconfig.ini", QSettings::IniFormat);
        login.setValue("LoginWidget/account", QByteArray("YWNjb3VudA=="));
    }
    QVERIFY(writeGroups("a|11"));
    Dialog_Send dialog("A", onePlan, nullptr);
    tickAllTargets(dialog);
    setClosingWords(dialog, QStringLiteral("祝大家中大奖！"));

    dialog.sendPlans(onePlan);

    QVERIFY(dialog.composedText().endsWith(QStringLiteral("祝大家中大奖！\r\n")));
    QCOMPARE(sendJobValue("MSG"), dialog.composedText());
    QSettings settings("fzconfig.ini", QSettings::IniFormat);
    // An ini file keeps the difference between byte arrays and strings, so a job value saved as
    // QString would come back with another type and fail here.
    for (const char* key : {"MsgSender/IDS", "MsgSender/MSG", "MsgSender/format"})
        QCOMPARE(settings.value(key).userType(), int(QMetaType::QByteArray));
    QCOMPARE(settings.value("LoginWidget/account").toByteArray(), QByteArray("YWNjb3VudA=="));
}

void TestSendJob::secondSendReplacesFirstJob()
{
    QVERIFY(writeGroups("a|11\nb|22"));
    Dialog_Send dialog("A", onePlan, nullptr);
    QList<QCheckBox*> boxes = targetBoxes(dialog);
    boxes.at(0)->setChecked(true);
    dialog.findChild<QCheckBox*>("checkBox_isImage")->setChecked(true);
    setClosingWords(dialog, "first");
    dialog.sendPlans(onePlan);

    boxes.at(0)->setChecked(false);
    boxes.at(1)->setChecked(true);
    dialog.findChild<QCheckBox*>("checkBox_isImage")->setChecked(false);
    setClosingWords(dialog, "second");
    // With no plans and no draw line the message is just the closing words, so MSG can be compared
    // with a short literal. Target, image option and words all differ from the first send, so any
    // leftover value shows.
    dialog.sendPlans({});

    QCOMPARE(sendJobValue("IDS"), QStringLiteral("22,"));
    QCOMPARE(sendJobValue("MSG"), QStringLiteral("second\r\n"));
    QCOMPARE(sendJobValue("format"), QStringLiteral("text"));
}

void TestSendJob::senderFindsJobWrittenBeforeItStarts()
{
    // A relative sender path would be resolved against the current folder, which the tests change,
    // so the path must lead to the folder of the test program.
    QCOMPARE(QFileInfo(ExternalPrograms::messageSender()).absolutePath(),
             QCoreApplication::applicationDirPath());
    QVERIFY(writeGroups("彩票交流群|11\nb|22\nc|33"));
    Dialog_Send dialog("A", onePlan, nullptr);
    const QList<QCheckBox*> boxes = targetBoxes(dialog);
    boxes.at(0)->setChecked(true);
    boxes.at(2)->setChecked(true);
    dialog.findChild<QCheckBox*>("checkBox_isImage")->setChecked(true);
    setClosingWords(dialog, QStringLiteral("祝大家中大奖！"));

    dialog.sendPlans(onePlan);

    const QByteArray job = "ids: 11,33,\nformat: image\n";
    // The sender is a separate process, so the log is polled for up to 20 seconds. Waiting for the
    // end marker keeps the checks below from reading a half-written entry.
    QTRY_VERIFY_WITH_TIMEOUT(readOutbox().contains("--- end ---"), 20000);
    const QByteArray outbox = readOutbox();
    QVERIFY2(outbox.contains(job), outbox.constData());
    QVERIFY(outbox.contains("message:\n" + dialog.composedText().toUtf8() + "\n--- end ---\n"));
    QCOMPARE(QDir("outbox").entryList({"*.png"}, QDir::Files).size(), 1);
}

void TestSendJob::unwritableJobStartsNoSender_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("a folder in place of the file") << true;
    QTest::newRow("a read-only file holding an older job") << false;
}

void TestSendJob::unwritableJobStartsNoSender()
{
    QFETCH(bool, folder);
    // Declared before the dialog and kept to the end of the function, so the file stays read-only
    // during both send attempts and is released before cleanup() drops the folder. It stays null
    // in the folder case.
    std::unique_ptr<ReadOnlyFile> readOnly;
    if (folder) {
        QVERIFY(QDir().mkdir("fzconfig.ini"));
    } else {
        {
            // The scope ends before the file becomes read-only, because QSettings may not write
            // until it is destroyed.
            QSettings older("fzconfig.ini", QSettings::IniFormat);
            older.setValue("MsgSender/IDS", QByteArray("99,").toBase64());
            older.setValue("MsgSender/MSG", QByteArray("older job").toBase64());
            older.setValue("MsgSender/format", QByteArray("text").toBase64());
        }
        readOnly = std::make_unique<ReadOnlyFile>("fzconfig.ini");
        QVERIFY(readOnly->holds());
    }
    QVERIFY(writeGroups("a|11"));
    Dialog_Send dialog("A", onePlan, nullptr);
    tickAllTargets(dialog);

    // The two calls report failure differently: sendPlans() returns false, startSender() returns a
    // non-empty text. The second is called directly to show that it refuses by itself too.
    QVERIFY(!dialog.sendPlans(onePlan));
    QVERIFY(!dialog.startSender("text").isEmpty());

    // A sender started now delivers what the file holds; one started by the dialog would have
    // delivered it too, before this one.
    QProcess sender;
    sender.start(ExternalPrograms::messageSender(), QStringList());
    QVERIFY(sender.waitForFinished(20000));
    // Leaves time for the entry of a sender that the dialog might have started, so that it would
    // be counted below.
    QTest::qWait(300);
    // A folder holds no job, so nothing is delivered. The read-only file yields one delivery, from
    // the sender started here; a count of 2 would mean that the dialog had started one as well.
    QCOMPARE(readOutbox().count("--- job "), folder ? 0 : 1);
    QCOMPARE(readOutbox().contains("older job"), !folder);
}

void TestSendJob::senderWithoutJobFails()
{
    QProcess sender;
    sender.start(ExternalPrograms::messageSender(), QStringList());
    QVERIFY(sender.waitForFinished(20000));

    // Checked before the exit code, which has a meaning only if the process ended normally and did
    // not crash.
    QCOMPARE(sender.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sender.exitCode(), 1);
    QVERIFY(sender.readAllStandardError().contains("no readable send job"));
    QVERIFY(!QFile::exists("outbox.log"));
}

// The dialogs are widgets and need the application object this macro creates. The moc include
// below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSendJob)
#include "test_sendjob.moc"
