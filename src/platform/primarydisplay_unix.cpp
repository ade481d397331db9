#include "platform/primarydisplay.h"

// X11 and Wayland desktops hand their scale to Qt through Qt's own variables, which the desktop
// sets for the session; nothing is asked of the display server here.
std::optional<PrimaryDisplay> PrimaryDisplay::query()
{
    return std::nullopt;
}
