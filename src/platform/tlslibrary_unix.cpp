#include "platform/tlslibrary.h"

#include <QLibrary>
#include <QSslSocket>

#include <cstdint>

namespace TlsLibrary {

namespace {

// OpenSSL's initialisation options (openssl/crypto.h, openssl/ssl.h), the same in 1.1 and 3.
constexpr std::uint64_t noCryptoErrorTexts = 0x00000001;
constexpr std::uint64_t noSslErrorTexts = 0x00100000;

} // namespace

// OpenSSL keeps the first choice made for each option, so the texts stay unloaded when Qt asks for
// them next. Qt loads the library of the version it was built against, which is opened here by
// the same name and so is the same library.
void skipErrorTexts()
{
    static const bool done = [] {
        const long version = QSslSocket::sslLibraryBuildVersionNumber();
        QLibrary ssl(QStringLiteral("ssl"),
                     version >= 0x30000000L ? QStringLiteral("3") : QStringLiteral("1.1"));
        using Init = int (*)(std::uint64_t, const void*);
        const auto init = reinterpret_cast<Init>(ssl.resolve("OPENSSL_init_ssl"));
        return init && init(noCryptoErrorTexts | noSslErrorTexts, nullptr) == 1;
    }();
    Q_UNUSED(done);
}

} // namespace TlsLibrary
