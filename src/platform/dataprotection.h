#ifndef DATAPROTECTION_H
#define DATAPROTECTION_H

#include <QByteArray>
#include <QString>

// Seals small secrets so that only the current user on this machine can read them back: on Windows
// through the Data Protection API, elsewhere with a key kept in the user's private data folder.
// Both report failure through ok and then return an empty array; nothing is ever logged.
namespace DataProtection {

QByteArray seal(const QByteArray& plain, bool* ok);
QByteArray unseal(const QByteArray& sealed, bool* ok);

// Whether value has the form seal() gives, whether or not it unseals here: one that does not was
// sealed for another user or under a lost key, where a value never sealed does not have the form.
bool hasSealedForm(const QByteArray& value);

// The file holding the user's key, made on the first seal and used only while it belongs to the
// user and is closed to group and others; empty on Windows, where the system keeps the key.
QString keyFilePath();

} // namespace DataProtection

#endif // DATAPROTECTION_H
