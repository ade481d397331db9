/*
 * Decodes fixed-size keys from base64 and checks a file's Ed25519 signature with libsodium. Both
 * report bad input through an empty or false result.
 */
#include "updatesignature.h"

#include <QFile>

#include <sodium.h>

namespace UpdateSignature {

QByteArray decodeKey(const QByteArray& base64, int size)
{
    const QByteArray bytes =
        QByteArray::fromBase64(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    return bytes.size() == size ? bytes : QByteArray();
}

bool verifyFile(const QString& path, const QByteArray& signature, const QByteArray& publicKey)
{
    // libsodium reads 64 and 32 bytes without being told a length, so the sizes are checked first;
    // this also refuses an empty key. Calling sodium_init again is harmless.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES ||
        sodium_init() < 0)
        return false;
    QFile file(path);
    // An empty file has nothing to map and counts as unverified.
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return false;
    // The signature covers the whole file at once; mapped, it is not copied into memory.
    const uchar* bytes = file.map(0, file.size());
    if (!bytes)
        return false;
    const bool valid =
        crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()), bytes,
                                    static_cast<unsigned long long>(file.size()),
                                    reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
    file.unmap(const_cast<uchar*>(bytes));
    return valid;
}

} // namespace UpdateSignature
