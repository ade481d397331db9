#include "workingfolder/closingwords.h"

#include "workingfolder/settingsencoding.h"

#include <QSettings>

namespace ClosingWords {

namespace {

const QString fileName = QStringLiteral("Conclusion.ini");
const QString key = QStringLiteral("Conclusion/@,9'{4U]");

} // namespace

QString load()
{
    const QSettings settings(fileName, QSettings::IniFormat);
    return QString::fromUtf8(SettingsEncoding::readBytes(settings, key));
}

void save(const QString& words)
{
    QSettings settings(fileName, QSettings::IniFormat);
    SettingsEncoding::writeBytes(settings, key, words.toUtf8());
}

} // namespace ClosingWords
