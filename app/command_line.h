// The command line's file argument.
#ifndef DUNRA_APP_COMMAND_LINE_H_
#define DUNRA_APP_COMMAND_LINE_H_

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace dunra {

// The arguments after the program's name, as main() has them once the
// toolkit has taken out its own options. Empty arguments do not count.
std::vector<std::string> ProgramArguments(int argc, const char* const* argv);

// What start-up dispatches from: the arguments the toolkit left (left),
// except that a lone argument of the command line as given (given, read
// before the toolkit edits argv) that names an existing file counts
// whatever the toolkit made of it: a file may be named "-reverse".
std::vector<std::string> StartArguments(const std::vector<std::string>& given,
                                        const std::vector<std::string>& left, FileSystem& fs);

// The path to dispatch at start: only when there is exactly one argument.
std::optional<std::string> SingleArgument(const std::vector<std::string>& arguments);

}  // namespace dunra

#endif  // DUNRA_APP_COMMAND_LINE_H_
