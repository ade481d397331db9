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
    return SettingsEncoding::readUtf8(settings, key);
}

void save(const QString& words)
{
    QSettings settings(fileName, QSettings::IniFormat);
    SettingsEncoding::writeUtf8(settings, key, words);
}

} // namespace ClosingWords
