#include <QtGlobal>

// A library that loads like the mass-texting library but lacks its export "GetWindowsInfo".
extern "C" Q_DECL_EXPORT int GetWindowsCount()
{
    return 0;
}
