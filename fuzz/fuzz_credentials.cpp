// The remembered login as the login window loads it: fzconfig.ini in the working directory, read as
// an INI file, its values decoded from Base64 and the password unsealed with the user's key.
#include "fuzzsupport.h"
#include "workingfolder/rememberedcredentials.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication(false);
    FuzzSupport::useSeedKey();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzSupport::InScratchFolder inScratchFolder;
    FuzzSupport::writeSettingsFile(QStringLiteral("fzconfig.ini"), FuzzSupport::bytes(data, size));
    const RememberedCredentials credentials = RememberedCredentials::load();
    FuzzSupport::check(!credentials.account.contains(QChar(0)), "the account stops at the first zero byte");
    FuzzSupport::check(!credentials.password.contains(QChar(0)), "the password stops at the first zero byte");
    return 0;
}
