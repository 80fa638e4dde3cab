// The banner's animation state: written by the file commands and the
// mouse handler, read and advanced by the banner's timer step.
#ifndef DUNRA_APP_ANIMATION_STATE_H_
#define DUNRA_APP_ANIMATION_STATE_H_

#include <cstdint>

#include "app/command_animation.h"

namespace dunra {

struct AnimationState : CommandAnimation {
  int32_t idleFrame = 0;  // next idle frame
};

// The one program-wide set; tests give components their own instance.
AnimationState& ProgramAnimation();

}  // namespace dunra

#endif  // DUNRA_APP_ANIMATION_STATE_H_
