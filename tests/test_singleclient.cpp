#include "startup/singleclient.h"

#include <QDialog>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <vector>

// One client per working folder: a later start in the folder brings the running client's windows to
// the front and ends, starts in other folders run beside it, and a crashed client blocks nothing.
class TestSingleClient : public QObject
{
    Q_OBJECT

private slots:
    void laterStartBringsTheRunningClientToFront_data();
    void laterStartBringsTheRunningClientToFront();
    void laterStartWaitsForTheClientToListen();
    void foldersAreIndependentAndEndedClientsFreeTheirFolder();
    void socketIsOpenToTheUserOnly();
    void socketNameTaken_clientStillRunsAloneInItsFolder();
    void clientProgramRunsOncePerFolder();
};

namespace {

// Whether a client listens on the socket of folder: one that has crashed leaves no listener.
bool clientListens(const QString& folder)
{
    QLocalSocket socket;
    socket.connectToServer(SingleClient::serverName(folder));
    return socket.waitForConnected(1000);
}

// The client program, started in its own working folder and ended with the test.
class ClientProcess
{
public:
    explicit ClientProcess(const QString& folder)
    {
        m_process.setProgram(QStringLiteral(QUENFOLD_CLIENT_PROGRAM));
        m_process.setArguments({QStringLiteral("-platform"), QStringLiteral("offscreen")});
        m_process.setWorkingDirectory(folder);
        m_process.start();
    }
    ~ClientProcess()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

// Client starts take some seconds under Wine.
const int kStartTimeoutMs = 60000;

} // namespace

void TestSingleClient::laterStartBringsTheRunningClientToFront_data()
{
    QTest::addColumn<bool>("withModalDialog");
    QTest::newRow("minimised window") << false;
    QTest::newRow("minimised window under a modal dialog") << true;
}

// The window comes back from the task bar; a dialog that blocks it is the one activated.
void TestSingleClient::laterStartBringsTheRunningClientToFront()
{
    QFETCH(bool, withModalDialog);
    QTemporaryDir folder;
    const SingleClient first(folder.path());
    QVERIFY(first.isFirst());
    QWidget window;
    window.show();
    QDialog dialog(&window);
    if (withModalDialog)
        dialog.open();
    window.showMinimized();
    QTRY_VERIFY(window.isMinimized());

    const SingleClient later(folder.path());
    QVERIFY(!later.isFirst());
    QTRY_VERIFY(!window.isMinimized());
    QWidget* const front = withModalDialog ? static_cast<QWidget*>(&dialog) : &window;
    QTRY_VERIFY(front->isActiveWindow());
}

// A client takes its lock before it listens: a start in between waits until it listens, and is
// heard. The first client here is the test's lock and a socket that begins to listen half a second
// after the later start, which has found nobody there by then, and well before its wait is over.
void TestSingleClient::laterStartWaitsForTheClientToListen()
{
    QTemporaryDir folder;
    QLockFile lock(QDir(folder.path()).filePath(QStringLiteral("quenfold.lock")));
    QVERIFY(lock.tryLock());
    const QString name = SingleClient::serverName(folder.path());
    QVERIFY(!clientListens(folder.path()));
    bool listened = false;
    bool heard = false;
    std::unique_ptr<QThread> firstClient(QThread::create([&] {
        QThread::msleep(500);
        QLocalServer server;
        listened = server.listen(name);
        heard = listened && server.waitForNewConnection(10000);
    }));
    firstClient->start();

    const SingleClient later(folder.path());
    QVERIFY(firstClient->wait(20000));

    QVERIFY(!later.isFirst());
    QVERIFY(listened);
    QVERIFY(heard);
}

void TestSingleClient::foldersAreIndependentAndEndedClientsFreeTheirFolder()
{
    QTemporaryDir folder;
    QTemporaryDir otherFolder;
    {
        const SingleClient first(folder.path());
        const SingleClient inOtherFolder(otherFolder.path());
        QVERIFY(first.isFirst());
        QVERIFY(inOtherFolder.isFirst());
        QVERIFY(clientListens(otherFolder.path()));
    }
    QVERIFY(!clientListens(folder.path()));
    const SingleClient next(folder.path());
    QVERIFY(next.isFirst());
    QVERIFY(clientListens(folder.path()));
}

void TestSingleClient::socketIsOpenToTheUserOnly()
{
#ifdef Q_OS_WIN
    QSKIP("a named pipe's access list is not a file's permissions");
#else
    QTemporaryDir folder;
    const SingleClient client(folder.path());
    QVERIFY(client.isListening());
    const QFileInfo socket(QDir(QDir::tempPath()).filePath(SingleClient::serverName(folder.path())));
    QVERIFY(socket.exists());
    QCOMPARE(socket.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                     QFileDevice::ReadOther | QFileDevice::WriteOther),
             QFileDevice::Permissions());
#endif
}

// A socket of that name that the client cannot replace (another user's): the client runs without
// one, and its lock still keeps a later start in the folder from opening a second client.
void TestSingleClient::socketNameTaken_clientStillRunsAloneInItsFolder()
{
#ifdef Q_OS_WIN
    QSKIP("a pipe name is taken by another user's pipe only, which a test cannot make");
#else
    QTemporaryDir folder;
    const QString name = SingleClient::serverName(folder.path());
    const QString taken = QDir(QDir::tempPath()).filePath(name);
    QVERIFY(QDir().mkpath(taken));
    const auto removeTaken = qScopeGuard([&taken] { QDir(taken).removeRecursively(); });
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("cannot listen on its local socket")));
    const SingleClient first(folder.path());
    QVERIFY(first.isFirst());
    QVERIFY(!first.isListening());

    const SingleClient later(folder.path());
    QVERIFY(!later.isFirst());
#endif
}

// The client program itself: a second start in a folder ends at once and leaves the first running; a
// client killed in its folder leaves its lock file, which does not stop the next start there.
void TestSingleClient::clientProgramRunsOncePerFolder()
{
    QTemporaryDir folder;
    QTemporaryDir otherFolder;
    std::vector<std::unique_ptr<ClientProcess>> clients;
    const auto start = [&clients](const QTemporaryDir& in) -> QProcess& {
        clients.push_back(std::make_unique<ClientProcess>(in.path()));
        return clients.back()->process();
    };

    QProcess& first = start(folder);
    QTRY_VERIFY_WITH_TIMEOUT(clientListens(folder.path()), kStartTimeoutMs);
    QProcess& second = start(folder);
    QVERIFY(second.waitForFinished(kStartTimeoutMs));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);

    start(otherFolder);
    QTRY_VERIFY_WITH_TIMEOUT(clientListens(otherFolder.path()), kStartTimeoutMs);
    QCOMPARE(first.state(), QProcess::Running);

    first.kill();
    QVERIFY(first.waitForFinished());
    QVERIFY(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("quenfold.lock"))));
    QVERIFY(!clientListens(folder.path()));
    QProcess& afterCrash = start(folder);
    QTRY_VERIFY_WITH_TIMEOUT(clientListens(folder.path()), kStartTimeoutMs);
    QCOMPARE(afterCrash.state(), QProcess::Running);
}

QTEST_MAIN(TestSingleClient)
#include "test_singleclient.moc"
