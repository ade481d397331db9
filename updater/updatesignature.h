#ifndef UPDATESIGNATURE_H
#define UPDATESIGNATURE_H

#include <QByteArray>
#include <QString>

// Ed25519 signatures of whole installer files, as the feed's sparkle:edSignature carries them.
namespace UpdateSignature {

// The updater's public key, built in from the build's key (base64 of 32 bytes); empty when the
// built-in text is not such a key. The build generates its definition (updatekey.cpp.in).
QByteArray builtInPublicKey();

// The bytes of base64 text when they are exactly size bytes long, else empty.
QByteArray decodeKey(const QByteArray& base64, int size);

// Whether signature (64 bytes) is publicKey's signature of the whole file at path.
bool verifyFile(const QString& path, const QByteArray& signature, const QByteArray& publicKey);

} // namespace UpdateSignature

#endif // UPDATESIGNATURE_H
