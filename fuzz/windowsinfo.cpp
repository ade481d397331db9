// Stands in for the mass-texting library in the send job's fuzz target: GetWindowsInfo answers with
// the bytes the target set last, zero bytes included, or with no text at all (a null pointer).
#include <cstddef>
#include <string>

namespace {
std::string windowsInfo;
bool answered = false;
} // namespace

extern "C" __attribute__((visibility("default"))) void setWindowsInfo(const char* data, size_t size)
{
    answered = data != nullptr;
    windowsInfo.assign(answered ? data : "", answered ? size : 0);
}

extern "C" __attribute__((visibility("default"))) const char* GetWindowsInfo()
{
    return answered ? windowsInfo.c_str() : nullptr;
}
