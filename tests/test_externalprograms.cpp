#include "platform/externalprograms.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QtTest>

// Helper programs and libraries are looked for beside the client executable first. The stand-ins
// are built beside the test programs too, so they stand in for an installation here.
class TestExternalPrograms : public QObject
{
    Q_OBJECT

private slots:
    void namesFilesAsThePlatformDoes();
    void findsHelperProgram_data();
    void findsHelperProgram();
    void findsHelperLibrary_data();
    void findsHelperLibrary();
    void libraryOnlyOnTheSearchPathIsNotLoaded();
};

namespace {

// An executable (or plain) file of the given name in the working directory.
void placeInWorkingDirectory(const QString& fileName, bool executable)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    if (executable)
        QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
}

} // namespace

void TestExternalPrograms::namesFilesAsThePlatformDoes()
{
#ifdef Q_OS_WIN
    QCOMPARE(ExternalPrograms::executableFileName("msgSender"), QStringLiteral("msgSender.exe"));
    QCOMPARE(ExternalPrograms::sharedLibraryFileName("ZAVadoVevivav"), QStringLiteral("ZAVadoVevivav.dll"));
#else
    QCOMPARE(ExternalPrograms::executableFileName("msgSender"), QStringLiteral("msgSender"));
    QCOMPARE(ExternalPrograms::sharedLibraryFileName("ZAVadoVevivav"), QStringLiteral("libZAVadoVevivav.so"));
#endif
    QCOMPARE(ExternalPrograms::messageSender(),
             QDir(QCoreApplication::applicationDirPath())
                 .filePath(ExternalPrograms::executableFileName("msgSender")));
    QCOMPARE(ExternalPrograms::massTextingLibrary(),
             QDir(QCoreApplication::applicationDirPath())
                 .filePath(ExternalPrograms::sharedLibraryFileName("ZAVadoVevivav")));
}

void TestExternalPrograms::findsHelperProgram_data()
{
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<bool>("inWorkingDirectory");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("expectedFolder");

    const QString besideExecutable = QStringLiteral("<executable>");
    const QString workingDirectory = QStringLiteral("<working>");
    QTest::newRow("beside the executable") << "msgSender" << false << false << besideExecutable;
    QTest::newRow("beside the executable before the working directory")
        << "msgSender" << true << true << besideExecutable;
    QTest::newRow("in the working directory") << "quenfold_helper" << true << true << workingDirectory;
#ifndef Q_OS_WIN
    // Windows runs any .exe file.
    QTest::newRow("a file that cannot run is passed over") << "quenfold_helper" << true << false << QString();
#endif
    QTest::newRow("nowhere: bare name for PATH") << "quenfold_helper" << false << false << QString();
}

void TestExternalPrograms::findsHelperProgram()
{
    QFETCH(QString, baseName);
    QFETCH(bool, inWorkingDirectory);
    QFETCH(bool, executable);
    QFETCH(QString, expectedFolder);
    TestSupport::WorkingDirectory workingDirectory;
    const QString fileName = ExternalPrograms::executableFileName(baseName);
    if (inWorkingDirectory)
        placeInWorkingDirectory(fileName, executable);

    const QString found = ExternalPrograms::helperProgram(baseName);

    if (expectedFolder.isEmpty())
        QCOMPARE(found, fileName);
    else if (expectedFolder == "<executable>")
        QCOMPARE(found, QDir(QCoreApplication::applicationDirPath()).filePath(fileName));
    else
        QCOMPARE(found, QFileInfo(workingDirectory.filePath(fileName)).absoluteFilePath());
}

void TestExternalPrograms::findsHelperLibrary_data()
{
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<bool>("inWorkingDirectory");
    QTest::addColumn<QString>("expectedFolder");

    const QString besideExecutable = QStringLiteral("<executable>");
    const QString workingDirectory = QStringLiteral("<working>");
    QTest::newRow("beside the executable") << "ZAVadoVevivav" << false << besideExecutable;
    QTest::newRow("beside the executable before the working directory")
        << "ZAVadoVevivav" << true << besideExecutable;
    QTest::newRow("in the working directory") << "quenfold_library" << true << workingDirectory;
    QTest::newRow("nowhere: beside the executable, where it fails to load")
        << "quenfold_library" << false << besideExecutable;
}

void TestExternalPrograms::findsHelperLibrary()
{
    QFETCH(QString, baseName);
    QFETCH(bool, inWorkingDirectory);
    QFETCH(QString, expectedFolder);
    TestSupport::WorkingDirectory workingDirectory;
    const QString fileName = ExternalPrograms::sharedLibraryFileName(baseName);
    if (inWorkingDirectory)
        placeInWorkingDirectory(fileName, false);

    const QString found = ExternalPrograms::helperLibrary(baseName);

    QVERIFY2(QFileInfo(found).isAbsolute(), qPrintable(found));
    if (expectedFolder == "<executable>")
        QCOMPARE(found, QDir(QCoreApplication::applicationDirPath()).filePath(fileName));
    else
        QCOMPARE(found, QFileInfo(workingDirectory.filePath(fileName)).absoluteFilePath());
}

void TestExternalPrograms::libraryOnlyOnTheSearchPathIsNotLoaded()
{
    // A library that the system's search finds by its bare name, but that lies in neither folder.
#ifdef Q_OS_WIN
    const QString baseName = QStringLiteral("ws2_32");
#else
    const QString baseName = QStringLiteral("Qt5Core");
#endif
    TestSupport::WorkingDirectory workingDirectory;
    QLibrary bySearch(baseName);
    QVERIFY2(bySearch.load(), qPrintable(bySearch.errorString()));

    QLibrary byPath(ExternalPrograms::helperLibrary(baseName));

    QVERIFY(!byPath.load());
}

QTEST_MAIN(TestExternalPrograms)
#include "test_externalprograms.moc"
