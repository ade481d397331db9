#include "platform/externalprograms.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QtTest>

// Helper programs and libraries are taken from beside the client executable only. The stand-ins
// are built beside the test programs too, so they stand in for an installation here.
class TestExternalPrograms : public QObject
{
    Q_OBJECT

private slots:
    void namesFilesAsThePlatformDoes();
    void helpersAreTakenFromBesideTheExecutableOnly_data();
    void helpersAreTakenFromBesideTheExecutableOnly();
    void programOnlyInTheWorkingDirectoryIsNotStarted();
    void libraryOnlyOnTheSearchPathIsNotLoaded();
};

namespace {

// An executable file of the given name in the working directory.
void placeInWorkingDirectory(const QString& fileName)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
}

QString besideExecutable(const QString& fileName)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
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
             besideExecutable(ExternalPrograms::executableFileName("msgSender")));
    QCOMPARE(ExternalPrograms::massTextingLibrary(),
             besideExecutable(ExternalPrograms::sharedLibraryFileName("ZAVadoVevivav")));
}

void TestExternalPrograms::helpersAreTakenFromBesideTheExecutableOnly_data()
{
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<bool>("inWorkingDirectory");
    QTest::newRow("beside the executable") << "msgSender" << false;
    QTest::newRow("beside the executable and in the working directory") << "msgSender" << true;
    QTest::newRow("in the working directory only") << "quenfold_helper" << true;
    QTest::newRow("nowhere") << "quenfold_helper" << false;
}

// Wherever else a file of the name lies, the path is the one beside the executable, where starting
// or loading fails when the helper is missing: never a bare name for the system's search.
void TestExternalPrograms::helpersAreTakenFromBesideTheExecutableOnly()
{
    QFETCH(QString, baseName);
    QFETCH(bool, inWorkingDirectory);
    TestSupport::WorkingDirectory workingDirectory;
    const QString program = ExternalPrograms::executableFileName(baseName);
    const QString library = ExternalPrograms::sharedLibraryFileName(baseName);
    if (inWorkingDirectory) {
        placeInWorkingDirectory(program);
        placeInWorkingDirectory(library);
    }

    QCOMPARE(ExternalPrograms::helperProgram(baseName), besideExecutable(program));
    QCOMPARE(ExternalPrograms::helperLibrary(baseName), besideExecutable(library));
}

void TestExternalPrograms::programOnlyInTheWorkingDirectoryIsNotStarted()
{
    TestSupport::WorkingDirectory workingDirectory;
    placeInWorkingDirectory(ExternalPrograms::executableFileName("quenfold_helper"));

    QVERIFY(!QProcess::startDetached(ExternalPrograms::helperProgram("quenfold_helper"), {}));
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
