// The program's start-up around whichever toolkit runs the window.
#ifndef DUNRA_APP_STARTUP_H_
#define DUNRA_APP_STARTUP_H_

#include <functional>

namespace dunra {

class MessageBoxService;

inline constexpr char kApplicationTitle[] = "Dunra";

// Runs build_and_run (build the window, which registers and dispatches the
// argument, then show it and run the event loop) and returns its status. An
// exception that escapes is shown as its message and "." under the
// application's title with a stop icon; the window is never shown then, and
// the status is 0.
int RunShowingStartupFailure(MessageBoxService& message_box,
                             const std::function<int()>& build_and_run);

}  // namespace dunra

#endif  // DUNRA_APP_STARTUP_H_
