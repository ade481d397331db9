#include "dataprotection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DataProtection {

namespace {

// Sealed form: this version byte, a fresh nonce, then the authenticated box.
const char sealVersion = 1;
const int headerSize = 1 + crypto_secretbox_NONCEBYTES;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The key, wiped from memory when it goes out of scope.
class Key
{
public:
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() { sodium_memzero(bytes, sizeof bytes); }

    unsigned char bytes[crypto_secretbox_KEYBYTES];
};

bool ownedByUser(const struct stat& info)
{
    return info.st_uid == geteuid();
}

// The data folder must be the user's own; it is closed to everybody else if it is not yet.
bool preparePrivateFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray path = QFile::encodeName(folder);
    struct stat info;
    if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || !ownedByUser(info))
        return false;
    return (info.st_mode & 0077) == 0 || chmod(path.constData(), 0700) == 0;
}

// Reads or writes the whole key through the descriptor, which stays open; QFile retries short and
// interrupted transfers, and unbuffered it keeps no copy of the key.
bool transferKey(int fd, QIODevice::OpenMode mode, Key& key)
{
    QFile file;
    if (!file.open(fd, mode | QIODevice::Unbuffered))
        return false;
    auto* data = reinterpret_cast<char*>(key.bytes);
    const qint64 size = sizeof key.bytes;
    return (mode == QIODevice::ReadOnly ? file.read(data, size) : file.write(data, size)) == size;
}

enum class KeyState
{
    Loaded,
    Missing,
    Refused
};

// Reads the key from a regular file of the right size that belongs to the user and that nobody
// else can read or write; anything else is refused and left as it is.
KeyState loadKey(const QByteArray& path, Key& key)
{
    const int fd = open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? KeyState::Missing : KeyState::Refused;
    struct stat info;
    const bool usable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ownedByUser(info) &&
                        (info.st_mode & 0077) == 0 && info.st_size == off_t(sizeof key.bytes) &&
                        transferKey(fd, QIODevice::ReadOnly, key);
    close(fd);
    return usable ? KeyState::Loaded : KeyState::Refused;
}

// Writes a fresh key under a temporary name and links it into place, so the key file is never seen
// half written and a key made meanwhile by another process is never replaced.
bool createKey(const QByteArray& path)
{
    Key key;
    randombytes_buf(key.bytes, sizeof key.bytes);
    QByteArray temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    const bool written =
        fchmod(fd, 0600) == 0 && transferKey(fd, QIODevice::WriteOnly, key) && fsync(fd) == 0;
    close(fd);
    const bool linked = written && (link(temporary.constData(), path.constData()) == 0 || errno == EEXIST);
    unlink(temporary.constData());
    return linked;
}

bool userKey(Key& key, bool create)
{
    if (!sodiumReady())
        return false;
    const QString file = keyFilePath();
    if (file.isEmpty() || !preparePrivateFolder(QFileInfo(file).path()))
        return false;
    const QByteArray path = QFile::encodeName(file);
    KeyState state = loadKey(path, key);
    if (state == KeyState::Missing && create && createKey(path))
        state = loadKey(path, key);
    return state == KeyState::Loaded;
}

QByteArray failed(bool* ok)
{
    if (ok)
        *ok = false;
    return {};
}

} // namespace

QString keyFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/sealing.key");
}

QByteArray seal(const QByteArray& plain, bool* ok)
{
    Key key;
    if (!userKey(key, true))
        return failed(ok);
    QByteArray sealed(headerSize + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    out[0] = sealVersion;
    randombytes_buf(out + 1, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + headerSize, reinterpret_cast<const unsigned char*>(plain.constData()),
                          quint64(plain.size()), out + 1, key.bytes);
    if (ok)
        *ok = true;
    return sealed;
}

bool hasSealedForm(const QByteArray& value)
{
    return value.startsWith(sealVersion);
}

QByteArray unseal(const QByteArray& sealed, bool* ok)
{
    if (sealed.size() < headerSize + int(crypto_secretbox_MACBYTES) || sealed.at(0) != sealVersion)
        return failed(ok);
    Key key;
    if (!userKey(key, false))
        return failed(ok);
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.constData());
    QByteArray plain(sealed.size() - headerSize - int(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), in + headerSize,
                                   quint64(sealed.size() - headerSize), in + 1, key.bytes) != 0)
        return failed(ok);
    if (ok)
        *ok = true;
    return plain;
}

} // namespace DataProtection
