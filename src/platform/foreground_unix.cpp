#include "platform/foreground.h"

namespace Foreground {

// X11 window managers decide by themselves whether a raised window comes to the front.
void allowOtherProcesses() {}

} // namespace Foreground
