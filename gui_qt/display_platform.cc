/*
 * Decides whether to force the Wayland platform. A nonempty QT_QPA_PLATFORM or DISPLAY leaves the
 * toolkit's choice. Otherwise WAYLAND_DISPLAY, or XDG_SESSION_TYPE equal to wayland, forces it.
 */
#include "gui_qt/display_platform.h"

namespace dunra {

namespace {

bool IsSet(const Environment& env, const char* name) {
  // An empty value counts as unset, so DISPLAY="" still allows forcing.
  const std::optional<std::string> value = env.Variable(name);
  return value && !value->empty();
}

}  // namespace

std::optional<std::string> ForcedDisplayPlatform(const Environment& env) {
  if (IsSet(env, "QT_QPA_PLATFORM") || IsSet(env, "DISPLAY")) return std::nullopt;
  const bool wayland = IsSet(env, "WAYLAND_DISPLAY") ||
                       env.Variable("XDG_SESSION_TYPE") == std::optional<std::string>("wayland");
  if (!wayland) return std::nullopt;
  return "wayland";
}

}  // namespace dunra
