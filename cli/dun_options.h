// The command line of `dun`: what to do, how, and to which files.
#ifndef DUNRA_CLI_DUN_OPTIONS_H_
#define DUNRA_CLI_DUN_OPTIONS_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dunra::cli {

enum class Mode { kCompress, kDecompress, kTest, kList };

// What is printed for each file that succeeds; errors are always printed.
enum class Verbosity {
  kQuiet,   // nothing (the default, and -q)
  kLines,   // -v: one line per file
  kReport,  // --report: the window's report of each file
};

struct Options {
  Mode mode = Mode::kCompress;
  bool force = false;          // -f: replace an existing output, take any name
  bool to_stdout = false;      // -c: write results to standard output
  bool remove_source = false;  // --rm: remove each source once its output is on disk
  Verbosity verbosity = Verbosity::kQuiet;
  bool help = false;
  bool version = false;
  std::optional<std::string> output;  // -o PATH, single input only
  std::vector<std::string> files;     // "-" is standard input
};

struct ParsedCommandLine {
  Options options;
  std::string usage_error;  // empty when the command line is sound
};

// The files a file argument with '*' or '?' names, where the system's
// shell leaves such patterns to the program (Windows); empty when none.
using WildcardExpander = std::function<std::vector<std::string>(const std::string&)>;
bool HasWildcard(const std::string& file);

// Parses argv[1..argc) with the C library's getopt_long, so long options
// may be abbreviated while unambiguous. Options may follow file names;
// "--" ends options; short options combine ("-dvf", "-oPATH"). With no
// file names, standard input is the file unless it is a terminal. With
// expand, each file argument that is a pattern stands for the files it
// matches, before the checks of the whole line; one that matches nothing
// stays as written. Uses getopt's global state: not for two threads at
// once.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, bool stdin_is_terminal,
                                   const WildcardExpander& expand = {});

// The text of --help.
std::string UsageText();

}  // namespace dunra::cli

#endif  // DUNRA_CLI_DUN_OPTIONS_H_
