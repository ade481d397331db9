#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include "gui/messagebox.h"
#include "network/transferlimits.h"

#include <QFileDevice>
#include <QImage>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>

namespace TestSupport {

// Points the client at the scripted service on host (through the deployment settings), makes HTTPS
// trust the test CA and turns on QStandardPaths' test mode, so no test touches the user's files.
void useService(const QString& host);

// A figure of the process's memory in KiB from /proc/self/status, such as "VmRSS" (resident now)
// or "VmHWM" (the most ever resident); -1 where the system has no such file (Linux only) and under
// AddressSanitizer, whose quarantine of freed blocks inflates both.
qint64 memoryStatusKiB(const QByteArray& field);

// A fresh temporary working directory for the life of the object (INI files, caches); the previous
// working directory is restored afterwards.
class WorkingDirectory
{
public:
    WorkingDirectory();
    ~WorkingDirectory();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Makes a file read-only while it lives, also for a test run as root: on Linux the thread's power to
// write files regardless of their permissions is set aside meanwhile. The permissions and that
// power come back afterwards.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // The file exists and cannot be opened for writing.
    bool holds() const;

private:
    QString m_path;
    QFileDevice::Permissions m_permissions;
    bool m_overrideSetAside = false;
};

// Short transfer limits while it lives, so that a test neither waits out nor fills the real ones:
// a transfer may stall for one second and last three (a picture or an installer one more for
// 256 KiB, at most five), a JSON body may hold 64 KiB, a picture 256 KiB and an installer 1 MiB.
// The real limits come back afterwards.
class ShortTransferLimits
{
public:
    static constexpr int stallTimeoutMs = 1000;
    static constexpr int deadlineMs = 3000;
    static constexpr qint64 jsonBytes = 64 * 1024;
    static constexpr qint64 pictureBytes = 256 * 1024;
    static constexpr qint64 installerBytes = 1024 * 1024;
    static constexpr qint64 slowBytesPerSecond = 256 * 1024;
    static constexpr int longestDeadlineMs = 5000;

    ShortTransferLimits();
    ~ShortTransferLimits();
    ShortTransferLimits(const ShortTransferLimits&) = delete;
    ShortTransferLimits& operator=(const ShortTransferLimits&) = delete;

private:
    TransferLimits::Limits m_json;
    TransferLimits::Limits m_picture;
    TransferLimits::Limits m_installer;
};

// A system clock that the test moves while it lives (WallClock); the system's clock comes back
// afterwards.
class MovableClock
{
public:
    MovableClock();
    ~MovableClock();
    MovableClock(const MovableClock&) = delete;
    MovableClock& operator=(const MovableClock&) = delete;

    qint64 nowMs() const { return *m_nowMs; }
    // Moves the clock by ms, backwards when negative.
    void advance(qint64 ms) { *m_nowMs += ms; }
    // Reads the clock from any thread, such as a scripted service's, also after the clock has gone
    // (then it stands still).
    std::function<qint64()> reader() const
    {
        return [now = m_nowMs] { return now->load(); };
    }

private:
    std::shared_ptr<std::atomic<qint64>> m_nowMs;
};

// Collects the information boxes shown while it lives instead of showing them.
class MessageBoxRecorder
{
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    QList<MessageBox::Shown> shown;
};

// The largest difference of one colour channel between two pictures of the same size.
int largestChannelDifference(const QImage& a, const QImage& b);

// Makes the local 8-bit encoding that of a Chinese Windows system, GBK (code page 936), for the rest
// of the test program: where the system's own encoding is that (scripts/test-windows runs Wine so),
// it is kept as it is; elsewhere GBK takes its place. False when Qt has no GBK codec.
bool useChineseWindowsEncoding();

} // namespace TestSupport

#endif // TESTSUPPORT_H
