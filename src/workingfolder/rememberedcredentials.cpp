#include "workingfolder/rememberedcredentials.h"

#include "platform/dataprotection.h"
#include "workingfolder/fzconfig.h"
#include "workingfolder/settingsencoding.h"

namespace {

// The file's keys say nothing about what they hold; other clients of the file use them as they are.
const QString group = QStringLiteral("LoginWidget");
const QString autoLoginKey = QStringLiteral("$@&^^%#^#");
const QString accountKey = QStringLiteral("&#@&^^#");
const QString passwordKey = QStringLiteral("^^&$&^^^$#");

} // namespace

RememberedCredentials RememberedCredentials::load()
{
    FzConfig settings(group);
    RememberedCredentials credentials;
    credentials.autoLogin = SettingsEncoding::readText(settings, autoLoginKey).toInt() != 0;
    credentials.account = SettingsEncoding::readText(settings, accountKey);
    const QByteArray stored = SettingsEncoding::readBytes(settings, passwordKey);
    bool unsealed = false;
    const QByteArray plain = DataProtection::unseal(stored, &unsealed);
    if (unsealed)
        credentials.password = SettingsEncoding::textFromLocal8Bit(plain);
    else if (DataProtection::hasSealedForm(stored))
        credentials.passwordLost = true;
    else
        credentials.password = SettingsEncoding::textFromLocal8Bit(stored);
    return credentials;
}

bool RememberedCredentials::save() const
{
    bool sealed = false;
    const QByteArray box = DataProtection::seal(password.toLocal8Bit(), &sealed);
    FzConfig settings(group);
    // Without its password an automatic login would log in with an empty one.
    SettingsEncoding::writeText(settings, autoLoginKey,
                                autoLogin && sealed ? QStringLiteral("1") : QStringLiteral("0"));
    SettingsEncoding::writeText(settings, accountKey, account);
    // Without sealing the password stays in memory only: it is never written in the clear.
    if (sealed)
        SettingsEncoding::writeBytes(settings, passwordKey, box);
    else
        settings.remove(passwordKey);
    settings.endGroup();
    return sealed;
}
