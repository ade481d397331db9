// Signs update installers for the feed. The secret key file holds one line, the base64 of the
// 32-byte Ed25519 seed; the public key is printed or written as the base64 of its 32 bytes, the form
// QUENFOLD_UPDATE_KEY takes.
//   updatesign keygen SECRET_FILE PUBLIC_FILE   make SECRET_FILE unless it exists; write its public key
//   updatesign sign SECRET_FILE FILE            print FILE's sparkle:edSignature
//   updatesign appcast SECRET_FILE FILE VERSION OS URL
//                                               print a feed offering FILE at URL for OS
#include "updatesignature.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <sodium.h>

#include <cstdio>

namespace {

// Writes the message to stderr and returns 1 for main to use as the exit status, so stdout carries
// just a signature or a feed and can be redirected into a file.
int failWith(const QString& message)
{
    std::fprintf(stderr, "updatesign: %s\n", qUtf8Printable(message));
    return 1;
}

// Writes through QSaveFile, which fills a temporary file and puts it in place of path only in
// commit, so a failed write leaves an earlier file at path as it was.
bool writeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    // The permissions are set before any byte is written, so the seed never sits in the file under
    // wider ones.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(permissions))
        return false;
    // The result needs no check here: after a failed write, commit returns false.
    file.write(bytes);
    return file.commit();
}

// The public and secret key (libsodium's 64 bytes) of the seed in path.
bool readKeyPair(const QString& path, QByteArray* publicKey, QByteArray* secretKey)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The base64 of a 32-byte seed is 44 characters, so 1024 bytes leave ample room and bound what
    // is read from a wrong file. decodeKey drops the line's newline and returns empty for any
    // other length.
    const QByteArray seed = UpdateSignature::decodeKey(file.read(1024), crypto_sign_SEEDBYTES);
    if (seed.isEmpty())
        return false;
    publicKey->resize(crypto_sign_PUBLICKEYBYTES);
    secretKey->resize(crypto_sign_SECRETKEYBYTES);
    // The key pair follows from the seed alone, so the same secret file gives the same public key
    // on each run. Both buffers must have their full size first, as libsodium writes through bare
    // pointers.
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(publicKey->data()),
                             reinterpret_cast<unsigned char*>(secretKey->data()),
                             reinterpret_cast<const unsigned char*>(seed.constData()));
    return true;
}

int keygen(const QString& secretPath, const QString& publicPath)
{
    // An existing secret file is never overwritten, even when it holds no valid key; a new seed
    // would no longer match the public key already built into clients. Running keygen again
    // therefore just rewrites the public file.
    if (!QFile::exists(secretPath)) {
        QByteArray seed(crypto_sign_SEEDBYTES, '\0');
        randombytes_buf(seed.data(), static_cast<size_t>(seed.size()));
        if (!writeFile(secretPath, seed.toBase64() + '\n', QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return failWith(QStringLiteral("cannot write %1").arg(secretPath));
    }
    // Reads the seed back from disk even when it was just made, so the public key belongs to what
    // the file really holds.
    QByteArray publicKey, secretKey;
    if (!readKeyPair(secretPath, &publicKey, &secretKey))
        return failWith(QStringLiteral("%1 holds no key").arg(secretPath));
    const QFileDevice::Permissions readable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (!writeFile(publicPath, publicKey.toBase64() + '\n', readable))
        return failWith(QStringLiteral("cannot write %1").arg(publicPath));
    return 0;
}

// Signs the whole file in memory and sets both outputs only on success. The length is that of the
// bytes signed, so the feed's length and signature describe the same content.
bool signFile(const QString& secretPath, const QString& path, QByteArray* signature, qint64* length)
{
    QByteArray publicKey, secretKey;
    QFile file(path);
    if (!readKeyPair(secretPath, &publicKey, &secretKey) || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    signature->resize(crypto_sign_BYTES);
    // The null argument is where libsodium would report the signature's length, which is always
    // crypto_sign_BYTES (64).
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature->data()), nullptr,
                         reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<unsigned long long>(bytes.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    // sodium_memzero is used because a plain memset before the buffer is freed could be optimised
    // away.
    sodium_memzero(secretKey.data(), static_cast<size_t>(secretKey.size()));
    *length = bytes.size();
    return true;
}

QByteArray appcast(const QString& version, const QString& os, const QString& url, qint64 length,
                   const QByteArray& signature)
{
    // The multi-argument arg replaces all places in one pass, so a percent sequence inside the
    // URL, such as %20, is not taken for a place marker. Escaping turns & into &amp; and quotes
    // into &quot;, which keeps the attributes intact; base64 has no character that needs it.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">\n"
               "  <channel>\n"
               "    <title>Quenfold</title>\n"
               "    <item>\n"
               "      <title>Quenfold %1</title>\n"
               "      <sparkle:version>%1</sparkle:version>\n"
               "      <enclosure url=\"%2\" length=\"%3\" type=\"application/octet-stream\"\n"
               "                 sparkle:os=\"%4\" sparkle:edSignature=\"%5\"/>\n"
               "    </item>\n"
               "  </channel>\n"
               "</rss>\n")
        .arg(version.toHtmlEscaped(), url.toHtmlEscaped(), QString::number(length), os.toHtmlEscaped(),
             QString::fromLatin1(signature.toBase64()))
        .toUtf8();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (sodium_init() < 0)
        return failWith(QStringLiteral("libsodium cannot start"));
    // value(0) gives an empty string when there are no arguments, which matches no command and
    // ends at the usage text. The sizes below count the command itself, so sign with its two files
    // is 3.
    const QString command = arguments.value(0);
    if (command == QLatin1String("keygen") && arguments.size() == 3)
        return keygen(arguments[1], arguments[2]);
    QByteArray signature;
    qint64 length = 0;
    if (command == QLatin1String("sign") && arguments.size() == 3) {
        if (!signFile(arguments[1], arguments[2], &signature, &length))
            return failWith(QStringLiteral("cannot sign %1 with %2").arg(arguments[2], arguments[1]));
        std::printf("%s\n", signature.toBase64().constData());
        return 0;
    }
    if (command == QLatin1String("appcast") && arguments.size() == 6) {
        if (!signFile(arguments[1], arguments[2], &signature, &length))
            return failWith(QStringLiteral("cannot sign %1 with %2").arg(arguments[2], arguments[1]));
        // fputs adds no newline; the feed text already ends with one.
        std::fputs(appcast(arguments[3], arguments[4], arguments[5], length, signature).constData(), stdout);
        return 0;
    }
    return failWith(
        QStringLiteral("usage: updatesign keygen SECRET_FILE PUBLIC_FILE | sign SECRET_FILE FILE | "
                       "appcast SECRET_FILE FILE VERSION OS URL"));
}
