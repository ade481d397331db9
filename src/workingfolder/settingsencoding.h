#ifndef SETTINGSENCODING_H
#define SETTINGSENCODING_H

#include <QByteArray>
#include <QString>

class QSettings;

// How the client's INI files hold their values: the bytes as Base64, stored as a byte-array
// setting; texts as their bytes in the local 8-bit encoding, or in UTF-8 where the file's reader
// takes UTF-8.
namespace SettingsEncoding {

// The decoded bytes of key (empty when missing); characters outside the Base64 alphabet are skipped.
QByteArray readBytes(const QSettings& settings, const QString& key);
void writeBytes(QSettings& settings, const QString& key, const QByteArray& bytes);

// Text from local 8-bit bytes, up to the first zero byte.
QString textFromLocal8Bit(const QByteArray& bytes);

QString readText(const QSettings& settings, const QString& key);
void writeText(QSettings& settings, const QString& key, const QString& text);

QString readUtf8(const QSettings& settings, const QString& key);
void writeUtf8(QSettings& settings, const QString& key, const QString& text);

} // namespace SettingsEncoding

#endif // SETTINGSENCODING_H
