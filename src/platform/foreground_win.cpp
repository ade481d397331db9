/*
 * Lets any process set the foreground window, by passing ASFW_ANY.
 */
#include "platform/foreground.h"

#include <windows.h>

namespace Foreground {

void allowOtherProcesses()
{
    AllowSetForegroundWindow(ASFW_ANY);
}

} // namespace Foreground
