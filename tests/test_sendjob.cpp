#include "groupsending.h"
#include "platform/externalprograms.h"
#include "testsupport.h"
#include "widgets/dialog_send.h"
#include "workingfolder/sendjob.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTextEdit>
#include <QtTest>

#include <memory>

// The send job: the file the message sender reads, what the dialog writes there, and the stand-in
// sender that picks it up.
class TestSendJob : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesValuesBesideTheOtherGroups();
    void readsBackWhatWasWritten_data();
    void readsBackWhatWasWritten();
    void writesIdsOfTickedTargets_data();
    void writesIdsOfTickedTargets();
    void writesFormatOfImageOption_data();
    void writesFormatOfImageOption();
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

// The message sender and the other programs that read the file take these bytes as they are.
void TestSendJob::writesValuesBesideTheOtherGroups()
{
    {
        QFile ini("fzconfig.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[LoginWidget]\naccount=@ByteArray(YWNjb3VudA==)\n");
    }

    QVERIFY((SendJob{{"11", "33"}, QStringLiteral("祝大家中大奖！\r\n"), "image"}.write()));

    QFile ini("fzconfig.ini");
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // Lines end in "\r\n" on Windows.
    QCOMPARE(ini.readAll().replace("\r\n", "\n"),
             QByteArray("[LoginWidget]\n"
                        "account=\"@ByteArray(YWNjb3VudA==)\"\n"
                        "\n"
                        "[MsgSender]\n"
                        "IDS=@ByteArray(MTEsMzMs)\n"
                        "MSG=\"@ByteArray(56Wd5aSn5a625Lit5aSn5aWW77yBDQo=)\"\n"
                        "format=\"@ByteArray(aW1hZ2U=)\"\n"));
}

void TestSendJob::readsBackWhatWasWritten_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("message");

    QTest::newRow("two ids") << QStringList{"11", "33"} << QStringLiteral("第【001】期\r\n祝君好运\r\n");
    QTest::newRow("no id") << QStringList{} << "";
    QTest::newRow("an empty id") << QStringList{""} << "x";
    QTest::newRow("empty ids among others") << QStringList{"", "7", ""} << "x";
}

void TestSendJob::readsBackWhatWasWritten()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, message);
    QVERIFY((SendJob{{"99"}, "an earlier job", "image"}.write()));

    QVERIFY((SendJob{ids, message, "text"}.write()));

    const SendJob job = SendJob::read();
    QCOMPARE(job.targetIds, ids);
    QCOMPARE(job.message, message);
    QCOMPARE(job.format, QStringLiteral("text"));
}

void TestSendJob::writesIdsOfTickedTargets_data()
{
    QTest::addColumn<QByteArray>("groups");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("first and third of three")
        << QByteArray("a|11\nb|22\nc|33") << QList<int>{0, 2} << QStringList{"11", "33"};
    QTest::newRow("entries without an id are left out")
        << QByteArray("a|11\nlonely\nc|33\n\n") << QList<int>{0, 1, 2, 3} << QStringList{"11", "33"};
    // A job without a target is not written: there is nobody to send it to.
    QTest::newRow("none ticked") << QByteArray("a|11\nb|22\nc|33") << QList<int>{} << QStringList{};
    QTest::newRow("no targets at all") << QByteArray() << QList<int>{} << QStringList{};
}

void TestSendJob::writesIdsOfTickedTargets()
{
    QFETCH(QByteArray, groups);
    QFETCH(QList<int>, ticked);
    QFETCH(QStringList, ids);
    QVERIFY(writeGroups(groups));
    Dialog_Send dialog("A", onePlan, nullptr);
    const QList<QCheckBox*> boxes = targetBoxes(dialog);
    for (int index : ticked)
        boxes.at(index)->setChecked(true);

    QCOMPARE(dialog.sendPlans(onePlan), !ids.isEmpty());

    QCOMPARE(QFile::exists("fzconfig.ini"), !ids.isEmpty());
    if (!ids.isEmpty()) {
        QCOMPARE(SendJob::read().targetIds, ids);
        QCOMPARE(SendJob::read().message, dialog.composedText());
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

    QCOMPARE(SendJob::read().format, format);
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
    dialog.sendPlans({});

    QCOMPARE(SendJob::read().targetIds, QStringList{"22"});
    QCOMPARE(SendJob::read().message, QStringLiteral("second\r\n"));
    QCOMPARE(SendJob::read().format, QStringLiteral("text"));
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
    std::unique_ptr<ReadOnlyFile> readOnly;
    if (folder) {
        QVERIFY(QDir().mkdir("fzconfig.ini"));
    } else {
        QVERIFY((SendJob{{"99"}, "older job", "text"}.write()));
        readOnly = std::make_unique<ReadOnlyFile>("fzconfig.ini");
        QVERIFY(readOnly->holds());
    }
    QVERIFY(writeGroups("a|11"));
    Dialog_Send dialog("A", onePlan, nullptr);
    tickAllTargets(dialog);

    QVERIFY(!dialog.sendPlans(onePlan));
    QVERIFY(!dialog.startSender("text").isEmpty());

    // A sender started now delivers what the file holds; one started by the dialog would have
    // delivered it too, before this one.
    QProcess sender;
    sender.start(ExternalPrograms::messageSender(), QStringList());
    QVERIFY(sender.waitForFinished(20000));
    QTest::qWait(300);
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
