/*
 * Holds the program's one AnimationState as a function-local static.
 */
#include "app/animation_state.h"

namespace dunra {

AnimationState& ProgramAnimation() {
  static AnimationState state;
  return state;
}

}  // namespace dunra
