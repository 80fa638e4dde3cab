/*
 * Checks ForcedDisplayPlatform against a table of environments, each given to a fresh
 * FakeEnvironment.
 */
#include "gui_qt/display_platform.h"

#include <gtest/gtest.h>

#include "platform/testing/fake_environment.h"

namespace dunra {
namespace {

// An empty DISPLAY is as good as none and still forces wayland. A set DISPLAY or QT_QPA_PLATFORM
// keeps the toolkit's choice, and a tty session or no variables forces nothing.
TEST(ForcedDisplayPlatformTest, WaylandOnlyWhereNoX11DisplayAndNoChoiceOfTheUser) {
  const struct {
    std::map<std::string, std::string> variables;
    std::optional<std::string> forced;
  } cases[] = {
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, "wayland"},
      {{{"XDG_SESSION_TYPE", "wayland"}}, "wayland"},
      {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, "wayland"},
      // XWayland is there: the toolkit's own choice.
      {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, std::nullopt},
      {{{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "offscreen"}}, std::nullopt},
      {{{"DISPLAY", ":0"}}, std::nullopt},
      {{{"XDG_SESSION_TYPE", "tty"}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& entry : cases) {
    FakeEnvironment env;
    env.variables = entry.variables;
    // A failure prints its variables, naming the case that broke.
    EXPECT_EQ(ForcedDisplayPlatform(env), entry.forced) << testing::PrintToString(entry.variables);
  }
}

}  // namespace
}  // namespace dunra
