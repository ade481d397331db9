#ifndef SETTINGSENCODING_H
#define SETTINGSENCODING_H

#include <QByteArray>
#include <QString>

class QSettings;

// How the client's INI files hold their values: the bytes as Base64, stored as a byte-array
// setting; texts as their bytes in the local 8-bit encoding.
namespace SettingsEncoding {

// The decoded bytes of key (empty when missing); characters outside the Base64 alphabet are skipped.
QByteArray readBytes(const QSettings& settings, const QString& key);
void writeBytes(QSettings& settings, const QString& key, const QByteArray& bytes);

// Text from local 8-bit bytes, up to the first zero byte.
QString textFromLocal8Bit(const QByteArray& bytes);

QString readText(const QSettings& settings, const QString& key);
void writeText(QSettings& settings, const QString& key, const QString& text);

} // namespace SettingsEncoding

#endif // SETTINGSENCODING_H
