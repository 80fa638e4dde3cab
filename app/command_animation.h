// The banner counters a successful command restarts. The window's
// animation state holds them among its own; the commands see only these.
#ifndef DUNRA_APP_COMMAND_ANIMATION_H_
#define DUNRA_APP_COMMAND_ANIMATION_H_

#include <cstdint>

namespace dunra {

struct CommandAnimation {
  int32_t compressFrame = 0;  // 0: no compress sequence; else next frame
  int32_t extractFrame = 0;   // 0: no extract sequence; else next frame
  int32_t idleDelay = 0;      // ticks to wait before the next idle frame
};

}  // namespace dunra

#endif  // DUNRA_APP_COMMAND_ANIMATION_H_
