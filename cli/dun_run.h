// The whole of `dun` short of main(): parses the command line, runs the
// command cores on each file and prints messages. Everything it touches
// comes in through DunEnvironment, so tests can run it in-process over a
// fault-injecting file system.
#ifndef DUNRA_CLI_DUN_RUN_H_
#define DUNRA_CLI_DUN_RUN_H_

#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/standard_streams.h"
#include "platform/text_output.h"

namespace dunra::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // some file failed
inline constexpr int kExitUsage = 2;

struct DunEnvironment {
  FileSystem& fs;
  // Standard input is read whole for the file "-"; standard output takes
  // the results of -c and of "-".
  StandardStreams& streams;
  bool stdout_is_terminal = false;
  TextOutput& out;  // --help, --version and the rows of --list
  TextOutput& err;  // reports and error messages
  // With no file names, standard input is read unless it is a terminal.
  bool stdin_is_terminal = true;
  // Where the shell leaves wildcards to the program: the files a pattern
  // matches. A pattern that matches none is no such file.
  std::function<std::vector<std::string>(const std::string&)> expand_wildcards = {};
  // Where a file can be marked read-only as the user's "keep this"
  // (Windows): whether it is. --rm keeps such a source unless -f.
  std::function<bool(const std::string&)> is_read_only = {};
};

int RunDun(int argc, const char* const* argv, DunEnvironment& env);

}  // namespace dunra::cli

#endif  // DUNRA_CLI_DUN_RUN_H_
