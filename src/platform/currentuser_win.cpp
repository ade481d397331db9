/*
 * Reads the SID from the process's own access token and returns it as text; a failure at any step
 * gives an empty string.
 */
#include "platform/currentuser.h"

#include <windows.h>

#include <sddl.h>

#include <vector>

namespace CurrentUser {

QString id()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    // This call only fetches the size needed, because SIDs vary in length.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<char> buffer(size);
    QString sid;
    LPWSTR text = nullptr;
    if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
        sid = QString::fromWCharArray(text);
        LocalFree(text);
    }
    CloseHandle(token);
    return sid;
}

} // namespace CurrentUser
