#include "platform/primarydisplay.h"

// windows.h first: the scaling header builds on its types.
#include <windows.h>

#include <shellscalingapi.h>

namespace {

// A function of a system DLL that older Windows versions lack, or null.
template <typename Function> Function systemFunction(const wchar_t* library, const char* name)
{
    HMODULE module = GetModuleHandleW(library);
    if (!module)
        module = LoadLibraryW(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}

} // namespace

// Windows gives a program that has not declared itself aware of display scales (Qt declares it when
// the application starts) the figures of a 96-DPI screen; the question is asked from a thread made
// aware for its duration, so the answer is in the screen's own pixels, as Qt will see them. Windows
// before 10 (version 1607) cannot do that for a thread, and nothing is told there.
std::optional<PrimaryDisplay> PrimaryDisplay::query()
{
    using SetThreadContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
    using GetMonitorDpi = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
    const auto setThreadContext =
        systemFunction<SetThreadContext>(L"user32.dll", "SetThreadDpiAwarenessContext");
    const auto getMonitorDpi = systemFunction<GetMonitorDpi>(L"shcore.dll", "GetDpiForMonitor");
    if (!setThreadContext || !getMonitorDpi)
        return std::nullopt;

    const DPI_AWARENESS_CONTEXT previous = setThreadContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
    const HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    UINT dpiX = 0, dpiY = 0;
    const bool told =
        GetMonitorInfoW(monitor, &info) && SUCCEEDED(getMonitorDpi(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY));
    setThreadContext(previous);
    if (!told || dpiX == 0)
        return std::nullopt;

    PrimaryDisplay display;
    display.scale = dpiX / 96.0;
    display.availableSize = QSize(info.rcWork.right - info.rcWork.left, info.rcWork.bottom - info.rcWork.top);
    return display;
}
