// A stored password value as the remembered login decodes it: unsealed with the user's key, else
// taken as stored, then read as local 8-bit text up to the first zero byte.
#include "fuzzsupport.h"
#include "platform/dataprotection.h"
#include "workingfolder/settingsencoding.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication(false);
    FuzzSupport::useSeedKey();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray stored = FuzzSupport::bytes(data, size);
    bool unsealed = true;
    const QByteArray plain = DataProtection::unseal(stored, &unsealed);
    FuzzSupport::check(unsealed || plain.isEmpty(), "a value that does not unseal gives no bytes");
    // One version byte, a 24-byte nonce and a 16-byte tag.
    const int overhead = 1 + 24 + 16;
    FuzzSupport::check(!unsealed || plain.size() == stored.size() - overhead,
                       "an unsealed value is its box without version, nonce and tag");
    FuzzSupport::check(!SettingsEncoding::textFromLocal8Bit(unsealed ? plain : stored).contains(QChar(0)),
                       "the text stops at the first zero byte");
    return 0;
}
