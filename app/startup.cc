/*
 * Runs the given build-and-run step and turns a std::exception escaping it into one stop box;
 * exceptions of other types are not caught.
 */
#include "app/startup.h"

#include <exception>
#include <string>

#include "app/message_box.h"

namespace dunra {

int RunShowingStartupFailure(MessageBoxService& message_box,
                             const std::function<int()>& build_and_run) {
  try {
    return build_and_run();
  } catch (const std::exception& error) {
    message_box.MessageBox(std::string(error.what()) + ".", kApplicationTitle, MB_OK | MB_ICONSTOP);
    return 0;
  }
}

}  // namespace dunra
