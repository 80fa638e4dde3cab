// The toolkit's display platform where the session leaves no choice. On a
// Wayland desktop without an X11 server the toolkit may still try X11
// alone (it passes over Wayland on some desktops) and abort at start.
#ifndef DUNRA_GUI_QT_DISPLAY_PLATFORM_H_
#define DUNRA_GUI_QT_DISPLAY_PLATFORM_H_

#include <optional>
#include <string>

#include "platform/environment.h"

namespace dunra {

// "wayland" for a Wayland session with no X11 display and no platform
// chosen by the user; nullopt leaves the toolkit's own choice.
std::optional<std::string> ForcedDisplayPlatform(const Environment& env);

}  // namespace dunra

#endif  // DUNRA_GUI_QT_DISPLAY_PLATFORM_H_
