#include "rememberedcredentials.h"

#include "platform/dataprotection.h"
#include "settingsencoding.h"

#include <QSettings>

namespace {

// The file's keys say nothing about what they hold; other clients of the file use them as they are.
const QString fileName = QStringLiteral("fzconfig.ini");
const QString group = QStringLiteral("LoginWidget");
const QString autoLoginKey = QStringLiteral("$@&^^%#^#");
const QString accountKey = QStringLiteral("&#@&^^#");
const QString passwordKey = QStringLiteral("^^&$&^^^$#");

} // namespace

RememberedCredentials RememberedCredentials::load()
{
    QSettings settings(fileName, QSettings::IniFormat);
    settings.beginGroup(group);
    RememberedCredentials credentials;
    credentials.autoLogin = SettingsEncoding::readText(settings, autoLoginKey).toInt() != 0;
    credentials.account = SettingsEncoding::readText(settings, accountKey);
    const QByteArray stored = SettingsEncoding::readBytes(settings, passwordKey);
    bool unsealed = false;
    const QByteArray plain = DataProtection::unseal(stored, &unsealed);
    credentials.password = SettingsEncoding::textFromLocal8Bit(unsealed ? plain : stored);
    return credentials;
}

bool RememberedCredentials::save() const
{
    QSettings settings(fileName, QSettings::IniFormat);
    settings.beginGroup(group);
    SettingsEncoding::writeText(settings, autoLoginKey,
                                autoLogin ? QStringLiteral("1") : QStringLiteral("0"));
    SettingsEncoding::writeText(settings, accountKey, account);
    bool sealed = false;
    const QByteArray box = DataProtection::seal(password.toLocal8Bit(), &sealed);
    // Without sealing the password stays in memory only: it is never written in the clear.
    if (sealed)
        SettingsEncoding::writeBytes(settings, passwordKey, box);
    else
        settings.remove(passwordKey);
    settings.endGroup();
    return sealed;
}
