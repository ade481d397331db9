#include "testsupport.h"

#include "clock/wallclock.h"
#include "scriptedservice.h"
#include "workingfolder/deployment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextCodec>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// Turns CAP_DAC_OVERRIDE, root's power to write any file, on or off in the calling thread's
// effective set; it stays permitted, so it can be turned on again. False where there is no such
// power to turn off.
bool setFileOverride(bool on)
{
#ifdef Q_OS_LINUX
    // Process id 0 addresses the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 splits the capability sets into 32-bit words; CAP_DAC_OVERRIDE is in the first, so
    // only data[0] is changed and the rest is written back as read.
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    const __u32 bit = 1u << CAP_DAC_OVERRIDE;
    if (!(data[0].permitted & bit))
        return false;
    data[0].effective = on ? data[0].effective | bit : data[0].effective & ~bit;
    return syscall(SYS_capset, &header, data) == 0;
#else
    Q_UNUSED(on);
    return false;
#endif
}

} // namespace

namespace TestSupport {

qint64 memoryStatusKiB(const QByteArray& field)
{
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed blocks in its quarantine, so resident memory is no figure of what
    // the program holds; the bounds are held in the plain suite.
    Q_UNUSED(field)
    return -1;
#else
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the field name match as a whole. From "VmHWM:   1234 kB" the text after the
    // prefix is trimmed and split at the space, which gives 1234.
    const QByteArray prefix = field + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
#endif
}

void useService(const QString& host)
{
    QStandardPaths::setTestModeEnabled(true);
    Deployment::setServiceHost(host);
    Deployment::trustCaCertificates(ScriptedService::caCertificatePath());
}

WorkingDirectory::WorkingDirectory() : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

WorkingDirectory::~WorkingDirectory()
{
    // Runs before the member m_dir is destroyed, so the process has left the temporary directory
    // by the time it is removed.
    QDir::setCurrent(m_previous);
}

ReadOnlyFile::ReadOnlyFile(const QString& path) : m_path(path), m_permissions(QFile::permissions(path))
{
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup |
                                      QFileDevice::ReadOther);
    // The power belongs to the calling thread, so the object has to be destroyed on the thread
    // that made it. The result tells the destructor whether there is something to turn back on.
    m_overrideSetAside = setFileOverride(false);
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_overrideSetAside)
        setFileOverride(true);
    QFile::setPermissions(m_path, m_permissions);
}

bool ReadOnlyFile::holds() const
{
    // ReadWrite tests for write access without truncating the file should the open succeed, as
    // WriteOnly would.
    QFile file(m_path);
    return file.exists() && !file.open(QIODevice::ReadWrite);
}

ShortTransferLimits::ShortTransferLimits()
    : m_json(TransferLimits::limitsOf(TransferLimits::Kind::Json)),
      m_picture(TransferLimits::limitsOf(TransferLimits::Kind::Picture)),
      m_installer(TransferLimits::limitsOf(TransferLimits::Kind::Installer))
{
    TransferLimits::setLimits(TransferLimits::Kind::Json,
                              {stallTimeoutMs, jsonBytes, deadlineMs, 0, deadlineMs});
    TransferLimits::setLimits(TransferLimits::Kind::Picture, {stallTimeoutMs, pictureBytes, deadlineMs,
                                                              slowBytesPerSecond, longestDeadlineMs});
    TransferLimits::setLimits(TransferLimits::Kind::Installer, {stallTimeoutMs, installerBytes, deadlineMs,
                                                                slowBytesPerSecond, longestDeadlineMs});
}

ShortTransferLimits::~ShortTransferLimits()
{
    TransferLimits::setLimits(TransferLimits::Kind::Json, m_json);
    TransferLimits::setLimits(TransferLimits::Kind::Picture, m_picture);
    TransferLimits::setLimits(TransferLimits::Kind::Installer, m_installer);
}

MovableClock::MovableClock()
    : m_nowMs(std::make_shared<std::atomic<qint64>>(QDateTime::currentMSecsSinceEpoch()))
{
    WallClock::setSource(reader());
}

MovableClock::~MovableClock()
{
    WallClock::setSource({});
}

MessageBoxRecorder::MessageBoxRecorder()
{
    MessageBox::setHook([this](const MessageBox::Shown& box) { shown.append(box); });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    // The hook refers to this object, so it must not stay set once the object is gone.
    MessageBox::setHook({});
}

int largestChannelDifference(const QImage& a, const QImage& b)
{
    // The size is taken from a, so b must be at least as large. Channels are compared one by one:
    // (10, 20, 30) against (12, 15, 30) gives 5. Alpha is not compared.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max(
                {largest, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

bool useChineseWindowsEncoding()
{
    if (QStringLiteral("老用户").toLocal8Bit() == QByteArray("\xc0\xcf\xd3\xc3\xbb\xa7"))
        return true;
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    if (!gbk)
        return false;
    QTextCodec::setCodecForLocale(gbk);
    return true;
}

} // namespace TestSupport
