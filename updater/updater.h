#ifndef UPDATER_H
#define UPDATER_H

#include "appcast.h"

#include <QLockFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <memory>

class InstallerDownload;
class QNetworkReply;

// One update of the client in its working folder: reads the feed, takes the newest installer for
// this platform that is newer than the client, downloads it within its declared length and checks
// its Ed25519 signature against the built-in key. Where the platform installs (Windows) it then
// waits until the client has ended, runs the installer silently into the install folder and starts
// the new client. Nothing that fails any of these checks is ever run, and every outcome is written
// as one line to update.log in the working folder.
class Updater : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        QString workingFolder;
        QString installFolder; // the updater's own folder, where the installer installs
        QString clientProgram; // file name of the client in installFolder
        QUrl feed;
        QString version; // the client's, which the updater shares
        QString os;      // sparkle:os of this platform
        QByteArray publicKey;
        bool installs = false;
        // How long the client may take to end after it started the updater.
        int clientEndTimeoutMs = 60000;
    };

    explicit Updater(Settings settings, QObject* parent = nullptr);
    ~Updater() override;

    void start();
    // Runs an installer the updater already verified (see stageInstall) from a staged copy.
    void install(const QString& installer, const QByteArray& signature);
    void cancel();

    static QString logFileName();

signals:
    void stepChanged(const QString& text);
    void progressChanged(qint64 received, qint64 total);
    void failed(const QString& message);
    void succeeded(const QString& message);

private:
    void onFeed();
    void onDownloaded(bool complete);
    void waitForClientEnd();
    void runInstaller();
    void onInstallerEnded(int exitCode, QProcess::ExitStatus status);
    void stageInstall();
    void fail(const QString& message, const QString& logText);
    void succeed(const QString& message, const QString& logText);
    void log(const QString& text) const;
    void removeInstaller();

    Settings m_settings;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_feedReply;
    InstallerDownload* m_download = nullptr;
    Appcast::Item m_update;
    QString m_installer;
    QTimer m_waitTimer;
    qint64 m_waitedMs = 0;
    std::unique_ptr<QLockFile> m_clientLock;
    QProcess m_installerProcess;
    bool m_done = false;
};

#endif // UPDATER_H
