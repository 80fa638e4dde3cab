/*
 * Builds the start-up argument list from argv, dropping the program name and empty entries, and
 * decides which list, and which lone path, start-up dispatches.
 */
#include "app/command_line.h"

namespace dunra {

std::vector<std::string> ProgramArguments(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] != nullptr && argv[i][0] != '\0') arguments.emplace_back(argv[i]);
  }
  return arguments;
}

std::vector<std::string> StartArguments(const std::vector<std::string>& given,
                                        const std::vector<std::string>& left, FileSystem& fs) {
  // A lone given argument naming an existing file wins only when the toolkit changed the list, as
  // in given {"-reverse"} and left {}.
  if (given.size() == 1 && given != left && fs.Exists(given.front())) return given;
  return left;
}

std::optional<std::string> SingleArgument(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) return std::nullopt;
  return arguments.front();
}

}  // namespace dunra
