// The running program's own file on Windows.
#ifndef DUNRA_PLATFORM_WIN32_PROGRAM_PATH_H_
#define DUNRA_PLATFORM_WIN32_PROGRAM_PATH_H_

#include <string>

namespace dunra {

// The full path of the running .exe as the system reports it, in UTF-8,
// however long; empty when the system cannot tell.
std::string RunningProgramPath();

}  // namespace dunra

#endif  // DUNRA_PLATFORM_WIN32_PROGRAM_PATH_H_
