// The application name the client leaves the updater, which starts the program it names.
#include "testsupport.h"
#include "workingfolder/updaterconfig.h"

#include <QtTest>

// Sends each name through writeApplicationName() and back through readApplicationName(). A refused
// name reads as an empty string, just like a file that does not exist.
class TestUpdaterConfig : public QObject
{
    Q_OBJECT

private slots:
    void updaterTakesOnlyAPlainProgramName_data();
    void updaterTakesOnlyAPlainProgramName();
    void noNameWithoutTheFile();
};

void TestUpdaterConfig::updaterTakesOnlyAPlainProgramName_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("taken");

    QTest::newRow("the client's name") << "quenfold" << true;
    QTest::newRow("digits, underscore and hyphen") << "Quenfold_2-test" << true;
    // The longest name taken; the next row is one character over.
    QTest::newRow("64 characters") << QString(64, QLatin1Char('q')) << true;
    QTest::newRow("65 characters") << QString(65, QLatin1Char('q')) << false;
    QTest::newRow("more than is read") << QString(300, QLatin1Char('q')) << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a path up") << "../quenfold" << false;
    QTest::newRow("a Windows path") << "C:\\Windows\\quenfold" << false;
    // A dot is refused anywhere, so the name cannot bring its own extension.
    QTest::newRow("an extension") << "quenfold.exe" << false;
    QTest::newRow("a space") << "quen fold" << false;
    // The line end is not trimmed away: the whole name is refused.
    QTest::newRow("a line end") << "quenfold\n" << false;
    QTest::newRow("not ASCII") << QStringLiteral("客户端") << false;
}

void TestUpdaterConfig::updaterTakesOnlyAPlainProgramName()
{
    QFETCH(QString, written);
    QFETCH(bool, taken);
    // Each row gets its own folder, so it cannot read the name an earlier row wrote.
    const TestSupport::WorkingDirectory workingDirectory;

    UpdaterConfig::writeApplicationName(written);

    // QString compares null and empty as equal, so either one counts as refused.
    QCOMPARE(UpdaterConfig::readApplicationName(), taken ? written : QString());
}

void TestUpdaterConfig::noNameWithoutTheFile()
{
    const TestSupport::WorkingDirectory workingDirectory;
    QCOMPARE(UpdaterConfig::readApplicationName(), QString());
}

QTEST_GUILESS_MAIN(TestUpdaterConfig)
#include "test_updaterconfig.moc"
