#include "dataprotection.h"

#include <windows.h>

#include <dpapi.h>

namespace DataProtection {

namespace {

// Runs one Data Protection API call in the current user's scope, never asking the user anything.
template <typename Call> QByteArray transform(const QByteArray& input, bool* ok, Call call)
{
    DATA_BLOB in;
    in.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(input.constData()));
    in.cbData = DWORD(input.size());
    DATA_BLOB out = {};
    const bool done = call(&in, &out) != FALSE;
    QByteArray result;
    if (done) {
        result = QByteArray(reinterpret_cast<const char*>(out.pbData), int(out.cbData));
        SecureZeroMemory(out.pbData, out.cbData);
        LocalFree(out.pbData);
    }
    if (ok)
        *ok = done;
    return result;
}

} // namespace

QString keyFilePath()
{
    return {};
}

QByteArray seal(const QByteArray& plain, bool* ok)
{
    return transform(plain, ok, [](DATA_BLOB* in, DATA_BLOB* out) {
        return CryptProtectData(in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, out);
    });
}

bool hasSealedForm(const QByteArray& value)
{
    // Every protected blob starts with its format version, 1, as a 32-bit little-endian number.
    return value.startsWith(QByteArray("\x01\0\0\0", 4));
}

QByteArray unseal(const QByteArray& sealed, bool* ok)
{
    return transform(sealed, ok, [](DATA_BLOB* in, DATA_BLOB* out) {
        return CryptUnprotectData(in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, out);
    });
}

} // namespace DataProtection
