#include "planservice.h"
#include "testsupport.h"
#include "updater.h"
#include "updatesignature.h"
#include "updatewindow.h"
#include "workingfolder/deployment.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kHost = QStringLiteral("127.0.0.132");
// The file name stays the same in every case, even when the feed offers 1.09; the offered version
// comes from the feed alone.
const QString kInstaller = QStringLiteral("quenfold-1.10-linux");

// Runs the project's signing tool; its standard output.
QByteArray updatesign(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(QUENFOLD_UPDATESIGN), arguments);
    // A tool that fails or exceeds 30 seconds only causes a warning, and whatever it printed is
    // still returned. Callers therefore check the outcome themselves, by the key file or by the
    // signature in the feed.
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        qWarning() << "updatesign failed:" << tool.readAllStandardError();
    return tool.readAllStandardOutput();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing file and an empty one look the
    // same to the caller.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // On failure this leaves only the helper: the test is marked as failed, but its caller carries
    // on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// The updater against the local stand-in service, which serves a feed and an installer signed with
// the project's signing tool: a newer version is downloaded and verified; a tampered installer, a
// feed signed with another key and a feed without a newer version are refused with a message, and
// nothing but the log line changes.
class TestEndToEndUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void update_data();
    void update();
    void failure_showsTheMessageAndTheOfficialSite();

private:
    QString dataPath(const QString& name) const { return m_data.filePath(name); }
    Updater::Settings settings(const QString& workingFolder) const;
    // Lays out the served folder: the installer and a feed offering version for it, signed with key.
    void serve(const QString& version, const QString& key, bool tamper);

    QTemporaryDir m_data;
    std::unique_ptr<PlanService::Service> m_service;
    // The untampered bytes, kept as the reference for what serve() writes and what a successful
    // download must contain.
    QByteArray m_installer;
};

void TestEndToEndUpdate::initTestCase()
{
    // The folders have to exist first, because opening a file for writing does not create its
    // directory.
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("updates"))));
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("tmp"))));
    // The downloads land here, where the test sees every file left behind.
    qputenv("TMPDIR", QFile::encodeName(dataPath(QStringLiteral("tmp"))));
    updatesign({QStringLiteral("keygen"), dataPath(QStringLiteral("release.key")),
                dataPath(QStringLiteral("release.pub"))});
    updatesign({QStringLiteral("keygen"), dataPath(QStringLiteral("other.key")),
                dataPath(QStringLiteral("other.pub"))});
    QVERIFY(QFile::exists(dataPath(QStringLiteral("release.pub"))));
    m_installer.resize(300000);
    // The shifted term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte
    // 256 is 0 ^ 1 = 1. A lost or swapped block of that size would therefore show in the
    // comparison.
    for (int i = 0; i < m_installer.size(); ++i)
        m_installer[i] = static_cast<char>((i * 31) ^ (i >> 8));

    PlanService::Options options;
    options.host = kHost;
    options.dataDir = dataPath(QStringLiteral("service"));
    // The same folder that serve() rewrites while the service is running, so the cases need no
    // restart.
    options.updatesDir = dataPath(QStringLiteral("updates"));
    options.passwordCost = PlanService::PasswordCost::Minimum;
    options.latestVersion = QStringLiteral("1.10");
    options.log = [](const QString&) {};
    m_service = std::make_unique<PlanService::Service>(options);
    QString error;
    QVERIFY2(m_service->start(&error), qPrintable(error));
    TestSupport::useService(kHost);
    QVERIFY(Deployment::trustCaCertificates(m_service->caCertificatePath()));
}

Updater::Settings TestEndToEndUpdate::settings(const QString& workingFolder) const
{
    Updater::Settings settings;
    settings.workingFolder = workingFolder;
    // Both folders are the same here, so the file count in update() covers what is left in either.
    settings.installFolder = workingFolder;
    settings.clientProgram = QStringLiteral("quenfold");
    settings.feed = QUrl(QStringLiteral("https://%1:8443/updates/appcast.xml").arg(kHost));
    // The installed version: 1.10 in the feed is newer, 1.09 is not.
    settings.version = QStringLiteral("1.09");
    settings.os = QStringLiteral("linux-x64");
    settings.publicKey = UpdateSignature::decodeKey(readFile(dataPath(QStringLiteral("release.pub"))), 32);
    return settings;
}

// The order matters: the installer is written first because the tool signs the file at that path,
// and tampering comes last so that the signature still belongs to the original bytes.
void TestEndToEndUpdate::serve(const QString& version, const QString& key, bool tamper)
{
    const QString installer = dataPath(QStringLiteral("updates/") + kInstaller);
    writeFile(installer, m_installer);
    const QByteArray feed =
        updatesign({QStringLiteral("appcast"), dataPath(key), installer, version, QStringLiteral("linux-x64"),
                    QStringLiteral("https://%1:8443/updates/%2").arg(kHost, kInstaller)});
    QVERIFY(feed.contains("sparkle:edSignature"));
    writeFile(dataPath(QStringLiteral("updates/appcast.xml")), feed);
    if (tamper) {
        QByteArray changed = m_installer;
        // Flips a single bit and keeps the length, so only the content can give the change away:
        // byte 123456 goes from 0x22 to 0x02.
        changed[123456] = static_cast<char>(changed[123456] ^ 0x20);
        writeFile(installer, changed);
    }
}

// message and logged are fragments that must occur in the signal's text and in the log line.
// Whether a row should succeed is not a column; update() derives it from the other values.
void TestEndToEndUpdate::update_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("tamper");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logged");

    QTest::newRow("newer version") << "1.10"
                                   << "release.key" << false << "新版本 1.10 已下载并通过校验"
                                   << "verified 1.10 at ";
    QTest::newRow("tampered installer") << "1.10"
                                        << "release.key" << true << "未通过签名校验"
                                        << "failed: refused 1.10 ";
    QTest::newRow("signed with another key") << "1.10"
                                             << "other.key" << false << "未通过签名校验"
                                             << "failed: refused 1.10 ";
    QTest::newRow("no newer version") << "1.09"
                                      << "release.key" << false << "没有找到比当前版本 1.09 更新的版本"
                                      << "failed: the feed offers linux-x64 no version newer than 1.09";
}

void TestEndToEndUpdate::update()
{
    QFETCH(QString, version);
    QFETCH(QString, key);
    QFETCH(bool, tamper);
    QFETCH(QString, message);
    QFETCH(QString, logged);
    serve(version, key, tamper);
    // Clears the download of the previous row, so that the count below belongs to this run alone.
    QDir(dataPath(QStringLiteral("tmp"))).removeRecursively();
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("tmp"))));
    QTemporaryDir work;
    writeFile(work.filePath(QStringLiteral("fzconfig.ini")), "[LoginWidget]\n");

    Updater updater(settings(work.path()));
    // Both spies are attached before start(), so a signal emitted at once is not missed.
    QSignalSpy failed(&updater, &Updater::failed);
    QSignalSpy succeeded(&updater, &Updater::succeeded);
    updater.start();
    // Waiting on the sum ends the wait at whichever outcome comes first, instead of running into
    // the timeout on the unexpected one.
    QTRY_COMPARE_WITH_TIMEOUT(failed.count() + succeeded.count(), 1, 20000);

    const bool success = !succeeded.isEmpty();
    // Only the first row meets all three conditions.
    QCOMPARE(success, !tamper && key == QLatin1String("release.key") && version == QLatin1String("1.10"));
    const QString shown = (success ? succeeded : failed).first().first().toString();
    QVERIFY2(shown.contains(message), qPrintable(shown));
    const QString log = QString::fromUtf8(readFile(work.filePath(Updater::logFileName())));
    // One newline means that the run wrote a single, complete line.
    QCOMPARE(log.count(QLatin1Char('\n')), 1);
    QVERIFY2(log.contains(logged), qPrintable(log));
    // The working folder keeps what it held; only the log is added.
    QCOMPARE(QDir(work.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    QCOMPARE(readFile(work.filePath(QStringLiteral("fzconfig.ini"))), QByteArray("[LoginWidget]\n"));
    // A verified download is kept where the message says; a refused one is removed.
    const QStringList downloads = QDir(dataPath(QStringLiteral("tmp"))).entryList(QDir::Files);
    QCOMPARE(downloads.size(), success ? 1 : 0);
    if (success) {
        const QString path = dataPath(QStringLiteral("tmp/") + downloads.first());
        // The message shows the path in the platform's own notation, so the expected path is
        // converted before the search.
        QVERIFY(shown.contains(QDir::toNativeSeparators(path)));
        QCOMPARE(readFile(path), m_installer);
    }
}

void TestEndToEndUpdate::failure_showsTheMessageAndTheOfficialSite()
{
    serve(QStringLiteral("1.10"), QStringLiteral("release.key"), true);
    QTemporaryDir work;
    Updater updater(settings(work.path()));
    // The window keeps working with the updater, which is declared earlier and so is destroyed
    // after it.
    UpdateWindow window(&updater, QStringLiteral("http://127.0.0.132:8888/"));
    window.show();
    QSignalSpy failed(&updater, &Updater::failed);
    updater.start();
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
    const QString text = window.findChild<QLabel*>(QStringLiteral("label_message"))->text();
    QVERIFY2(text.contains(QStringLiteral("未通过签名校验")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("<a href=\"http://127.0.0.132:8888/\">")));
    auto* button = window.findChild<QPushButton*>(QStringLiteral("pushButton_cancel"));
    // After a failure the cancel button is labelled as a close button, and the click below must
    // hide the window.
    QCOMPARE(button->text(), QStringLiteral("关闭"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestEndToEndUpdate)
#include "test_endtoend_update.moc"
