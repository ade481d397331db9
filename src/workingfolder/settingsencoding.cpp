#include "workingfolder/settingsencoding.h"

#include <QSettings>

namespace SettingsEncoding {

QByteArray readBytes(const QSettings& settings, const QString& key)
{
    return QByteArray::fromBase64(settings.value(key).toByteArray());
}

void writeBytes(QSettings& settings, const QString& key, const QByteArray& bytes)
{
    settings.setValue(key, bytes.toBase64());
}

QString textFromLocal8Bit(const QByteArray& bytes)
{
    const int end = bytes.indexOf('\0');
    return QString::fromLocal8Bit(end < 0 ? bytes : bytes.left(end));
}

QString readText(const QSettings& settings, const QString& key)
{
    return textFromLocal8Bit(readBytes(settings, key));
}

void writeText(QSettings& settings, const QString& key, const QString& text)
{
    writeBytes(settings, key, text.toLocal8Bit());
}

QString readUtf8(const QSettings& settings, const QString& key)
{
    return QString::fromUtf8(readBytes(settings, key));
}

void writeUtf8(QSettings& settings, const QString& key, const QString& text)
{
    writeBytes(settings, key, text.toUtf8());
}

} // namespace SettingsEncoding
