/*
 * Carries an update from the feed to the restarted client, in two processes where the platform
 * installs updates. The first runs start(), onFeed(), onDownloaded() and stageInstall(), then
 * quits. Its copy enters at install(), waits in waitForClientEnd(), runs the installer and starts
 * the client in onInstallerEnded(). The steps are driven by signals, and m_done marks that the
 * outcome is settled, so signals arriving afterwards are ignored. fail() and succeed() write the
 * log and tell the window; only the handover to the copy ends without them.
 */
#include "updater.h"

#include "installerdownload.h"
#include "network/transferlimits.h"
#include "platform/updateplatform.h"
#include "updatesignature.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

// Both the timer interval and the amount added to m_waitedMs for each check, so the two must stay
// the same value.
constexpr int waitStepMs = 500;
// stageInstall() names its folders with this and removeOldStagings() finds them by it.
const QString stagingPrefix = QStringLiteral("quenfold-updater-");

// The files the updater needs to run from a copy: its program, the libraries beside it and its
// platform plugin.
bool copyUpdater(const QString& from, const QString& to)
{
    // QFile::copy() does not overwrite, so the target must be a new folder. A missing platform
    // plugin is accepted, but a file that fails to copy ends the work and leaves a partial folder
    // for the caller to remove.
    const QDir source(from);
    const QStringList files = source.entryList({QStringLiteral("*.dll")}, QDir::Files);
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!QDir().mkpath(to + QStringLiteral("/platforms")))
        return false;
    for (const QString& file : files + QStringList{program}) {
        if (!QFile::copy(source.filePath(file), to + QLatin1Char('/') + file))
            return false;
    }
    const QString plugin = QStringLiteral("platforms/qwindows.dll");
    return !source.exists(plugin) || QFile::copy(source.filePath(plugin), to + QLatin1Char('/') + plugin);
}

// Copies left by earlier updates, which could not remove themselves.
void removeOldStagings()
{
    QDir temp = QDir::temp();
    for (const QString& name :
         temp.entryList({stagingPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(temp.filePath(name)).removeRecursively();
}

} // namespace

Updater::Updater(Settings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_download(new InstallerDownload(&m_network, this))
{
    connect(m_download, &InstallerDownload::progress, this, &Updater::progressChanged);
    connect(m_download, &InstallerDownload::finished, this, &Updater::onDownloaded);
    m_waitTimer.setInterval(waitStepMs);
    connect(&m_waitTimer, &QTimer::timeout, this, &Updater::waitForClientEnd);
    connect(&m_installerProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &Updater::onInstallerEnded);
    // A process that never started emits no finished signal, so this case is passed on by hand.
    // Other errors are left out: a crash emits finished too, and would be handled twice.
    connect(&m_installerProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            onInstallerEnded(-1, QProcess::CrashExit);
    });
}

Updater::~Updater() = default;

QString Updater::logFileName()
{
    return QStringLiteral("update.log");
}

void Updater::start()
{
    // The copy does not come through here, as main() sends it to install(), so it does not delete
    // the folder it runs from.
    if (m_settings.installs)
        removeOldStagings();
    emit stepChanged(QStringLiteral("正在检查更新…"));
    const QUrl& feed = m_settings.feed;
    if (!feed.isValid() || feed.scheme() != QLatin1String("https") || feed.host().isEmpty()) {
        fail(QStringLiteral("无法获取更新信息。"), QStringLiteral("no https update feed is set"));
        return;
    }
    QNetworkRequest request(feed);
    TransferLimits::limitRequest(request, TransferLimits::Kind::Json);
    m_feedReply = m_network.get(request);
    TransferLimits::limitReply(m_feedReply, TransferLimits::Kind::Json);
    connect(m_feedReply, &QNetworkReply::finished, this, &Updater::onFeed);
}

void Updater::onFeed()
{
    QNetworkReply* reply = m_feedReply;
    // Deletion waits for the event loop, so the reply can still be read below and each return path
    // is covered.
    reply->deleteLater();
    if (m_done)
        return;
    QVector<Appcast::Item> items;
    if (reply->error() != QNetworkReply::NoError || !Appcast::parse(reply->readAll(), &items)) {
        fail(
            QStringLiteral("无法获取更新信息。"),
            QStringLiteral("no usable feed at %1: %2").arg(m_settings.feed.toString(), reply->errorString()));
        return;
    }
    if (!Appcast::newestUpdate(items, m_settings.os, m_settings.version, &m_update)) {
        fail(QStringLiteral("没有找到比当前版本 %1 更新的版本。").arg(m_settings.version),
             QStringLiteral("the feed offers %1 no version newer than %2")
                 .arg(m_settings.os, m_settings.version));
        return;
    }
    // The version is only digits and at most one dot, since parse() drops other items, so it
    // cannot add a folder to the path.
    QTemporaryFile file(QDir::temp().filePath(
        QStringLiteral("quenfold-%1-update-XXXXXX%2")
            .arg(m_update.version, m_settings.installs ? QStringLiteral(".exe") : QString())));
    // The object goes out of scope at the end of this method and would take the file with it. Only
    // the reserved unique name is needed; the download opens the file again by that name.
    file.setAutoRemove(false);
    if (!file.open()) {
        fail(QStringLiteral("无法保存下载的文件。"), QStringLiteral("cannot create a temporary file"));
        return;
    }
    m_installer = file.fileName();
    file.close();
    emit stepChanged(QStringLiteral("正在下载…"));
    m_download->start(m_update.url, m_update.length, m_installer);
}

void Updater::onDownloaded(bool complete)
{
    if (m_done)
        return;
    if (!complete) {
        fail(QStringLiteral("下载未完成，请检查网络后重试。"),
             QStringLiteral("download of %1 failed or did not hold %2 bytes")
                 .arg(m_update.url.toString())
                 .arg(m_update.length));
        return;
    }
    // The download has checked only the number of bytes; this is the check of their content. On
    // refusal fail() also deletes the file.
    if (!UpdateSignature::verifyFile(m_installer, m_update.signature, m_settings.publicKey)) {
        fail(QStringLiteral("下载的安装程序未通过签名校验，已拒绝安装。"),
             QStringLiteral("refused %1 %2: bad signature").arg(m_update.version, m_update.url.toString()));
        return;
    }
    if (!m_settings.installs) {
        succeed(QStringLiteral("新版本 %1 已下载并通过校验：\n%2")
                    .arg(m_update.version, QDir::toNativeSeparators(m_installer)),
                QStringLiteral("verified %1 at %2").arg(m_update.version, m_installer));
        return;
    }
    stageInstall();
}

// The installer replaces the updater's own program and libraries, which cannot be replaced while
// they run: the updater hands the verified installer to a copy of itself outside the install
// folder and ends.
void Updater::stageInstall()
{
    // Milliseconds in base 36 keep the name short, as 1000 gives "rs", and give each attempt a new
    // folder, which copyUpdater() needs.
    const QString staging =
        QDir::temp().filePath(stagingPrefix + QString::number(QDateTime::currentMSecsSinceEpoch(), 36));
    const QString copy =
        staging + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The copy reads these in main(). The install folder has to be passed because the copy's own
    // program folder is the staging folder.
    const QStringList arguments{
        QStringLiteral("--install"),   m_installer,
        QStringLiteral("--signature"), QString::fromLatin1(m_update.signature.toBase64()),
        QStringLiteral("--folder"),    m_settings.installFolder};
    // The working folder is handed on because main() takes it from the current path, and the log
    // and the client's lock are looked up there.
    if (!copyUpdater(m_settings.installFolder, staging) ||
        !QProcess::startDetached(copy, arguments, m_settings.workingFolder)) {
        QDir(staging).removeRecursively();
        fail(QStringLiteral("安装失败。"), QStringLiteral("cannot run the updater from %1").arg(staging));
        return;
    }
    log(QStringLiteral("verified %1, installing from %2").arg(m_update.version, staging));
    // Set here and not through succeed(), which would delete the installer that the copy is about
    // to run.
    m_done = true;
    QCoreApplication::quit();
}

void Updater::install(const QString& installer, const QByteArray& signature)
{
    m_installer = installer;
    // Checked again because this is a new process, which knows the file only by the path it was
    // given.
    if (!UpdateSignature::verifyFile(installer, signature, m_settings.publicKey)) {
        fail(QStringLiteral("下载的安装程序未通过签名校验，已拒绝安装。"),
             QStringLiteral("refused %1: bad signature").arg(installer));
        return;
    }
    emit stepChanged(QStringLiteral("正在等待客户端退出…"));
    m_waitedMs = 0;
    m_clientLock =
        std::make_unique<QLockFile>(QDir(m_settings.workingFolder).filePath(QStringLiteral("quenfold.lock")));
    // Zero turns off expiry by age. With the default of 30 seconds, the lock of a client that has
    // been running longer could be taken for a leftover.
    m_clientLock->setStaleLockTime(0);
    // The first check runs at once, so nothing is delayed if both programs have already ended. The
    // timer is started only if that check neither failed nor started the installer.
    waitForClientEnd();
    if (!m_done && m_installerProcess.state() == QProcess::NotRunning)
        m_waitTimer.start();
}

// The client has ended when its lock is free; the updater that handed over has ended when its
// program in the install folder can be written.
void Updater::waitForClientEnd()
{
    QFile updater(QDir(m_settings.installFolder)
                      .filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    // ReadWrite leaves the content alone, whereas WriteOnly would empty the program. A missing
    // file counts as ended. The handle is closed straight away because the installer has to
    // replace this file.
    const bool updaterEnded = !updater.exists() || updater.open(QIODevice::ReadWrite);
    updater.close();
    if (updaterEnded && m_clientLock->tryLock(0)) {
        // The installer takes the lock as the mark of a running client and refuses to touch the
        // folder while it is held, so it is let go again before the installer starts.
        m_clientLock->unlock();
        // Another tick would start the installer a second time.
        m_waitTimer.stop();
        runInstaller();
        return;
    }
    // The first check counts as a step too. With a limit of 2000 ms, the fifth check brings the
    // sum to 2500 and fails, about 2000 ms after the first.
    m_waitedMs += waitStepMs;
    if (m_waitedMs > m_settings.clientEndTimeoutMs)
        fail(QStringLiteral("客户端仍在运行，请关闭客户端后重试。"),
             QStringLiteral("the client did not end"));
}

void Updater::runInstaller()
{
    emit stepChanged(QStringLiteral("正在安装…"));
    m_installerProcess.setProgram(m_installer);
    UpdatePlatform::setInstallerArguments(&m_installerProcess, m_settings.installFolder);
    m_installerProcess.start();
}

void Updater::onInstallerEnded(int exitCode, QProcess::ExitStatus status)
{
    if (m_done)
        return;
    // An installer that could not be started arrives here as -1 with CrashExit and fails like any
    // other.
    if (status != QProcess::NormalExit || exitCode != 0) {
        fail(QStringLiteral("安装失败。"), QStringLiteral("the installer ended with %1").arg(exitCode));
        return;
    }
    const QString client = QDir(m_settings.installFolder).filePath(m_settings.clientProgram);
    // Detached, so the client lives on when the updater quits.
    QProcess::startDetached(client, {}, m_settings.workingFolder);
    succeed(QStringLiteral("已更新到新版本。"),
            QStringLiteral("installed %1 and started %2").arg(m_installer, client));
}

void Updater::cancel()
{
    // Once the installer runs it is left to finish, and a cancel has no effect.
    if (m_done || m_installerProcess.state() != QProcess::NotRunning)
        return;
    fail(QStringLiteral("更新已取消。"), QStringLiteral("cancelled by the user"));
    // Both end quietly now that the update has failed.
    if (m_feedReply)
        m_feedReply->abort();
    // Closes and removes the partly written file; without a download under way it does nothing.
    m_download->cancel();
}

void Updater::fail(const QString& message, const QString& logText)
{
    // The first outcome stands: a later failure is neither logged nor shown. The message is for
    // the user, logText for the log file.
    if (m_done)
        return;
    m_done = true;
    m_waitTimer.stop();
    if (m_clientLock)
        m_clientLock->unlock();
    removeInstaller();
    log(QStringLiteral("failed: ") + logText);
    emit failed(message);
}

void Updater::succeed(const QString& message, const QString& logText)
{
    m_done = true;
    // Where the updater does not install, the verified file is the result the user was told about,
    // so it stays.
    if (m_settings.installs)
        removeInstaller();
    log(logText);
    emit succeeded(message);
}

void Updater::removeInstaller()
{
    if (!m_installer.isEmpty())
        QFile::remove(m_installer);
}

void Updater::log(const QString& text) const
{
    QFile file(QDir(m_settings.workingFolder).filePath(logFileName()));
    // A log that cannot be opened is skipped and does not stop the update.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(
            (QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + text + QLatin1Char('\n'))
                .toUtf8());
}
