#include "cli/dun_options.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace dunra::cli {
namespace {

// '-' hands over file names in place, as value 1, so that options may
// follow them whatever POSIXLY_CORRECT says; ':' makes getopt answer a
// missing value with ':'.
constexpr char kShortOptions[] = "-:dxtlfkcvqhVo:123456789";
constexpr int kFileName = 1;

// Long options answer with kLongValue + their index, so that an error
// getopt reports can name the long spelling; a long option and its
// letter mean the same otherwise.
constexpr int kLongValue = 256;

struct LongOption {
  const char* name;
  int has_arg;
  char letter;  // the short option it stands for; 0 for long-only ones
};

constexpr char kReportOnly = 0;
constexpr char kRemoveSourceOnly = 2;

constexpr LongOption kLongOptions[] = {
    {"decompress", no_argument, 'd'},
    {"test", no_argument, 't'},
    {"list", no_argument, 'l'},
    {"force", no_argument, 'f'},
    {"keep", no_argument, 'k'},
    {"stdout", no_argument, 'c'},
    {"output", required_argument, 'o'},
    {"verbose", no_argument, 'v'},
    {"report", no_argument, kReportOnly},
    {"quiet", no_argument, 'q'},
    {"help", no_argument, 'h'},
    {"version", no_argument, 'V'},
    {"rm", no_argument, kRemoveSourceOnly},
};
constexpr size_t kLongOptionCount = std::size(kLongOptions);

// getopt_long's table, built from kLongOptions.
struct GetoptTable {
  option entries[kLongOptionCount + 1] = {};
  GetoptTable() {
    for (size_t i = 0; i < kLongOptionCount; ++i) {
      entries[i] = {kLongOptions[i].name, kLongOptions[i].has_arg, nullptr,
                    kLongValue + static_cast<int>(i)};
    }
  }
};

// How the user spelled the option that getopt's answer stands for.
std::string Spelling(int value) {
  if (value >= kLongValue) {
    return std::string("--") + kLongOptions[value - kLongValue].name;
  }
  return std::string("-") + static_cast<char>(value);
}

// getopt says only that a long option was not taken; which of unknown
// or ambiguous it was is worked out here from the argument itself.
std::string LongOptionError(std::string_view argument) {
  std::string_view name = argument.substr(2);
  name = name.substr(0, name.find('='));
  std::string candidates;
  int matches = 0;
  for (const LongOption& option : kLongOptions) {
    if (!name.empty() && std::string_view(option.name).starts_with(name)) {
      candidates += std::string(matches++ ? ", --" : "--") + option.name;
    }
  }
  if (matches > 1) {
    return "option '--" + std::string(name) + "' is ambiguous (" + candidates + ")";
  }
  return "unknown option '--" + std::string(name) + "'";
}

// The short option getopt's answer stands for.
char Letter(int value) {
  return value >= kLongValue ? kLongOptions[value - kLongValue].letter : static_cast<char>(value);
}

// Applies one option that takes no value.
void ApplyFlag(char letter, Options& options) {
  switch (letter) {
    case 'd':
    case 'x':
      options.mode = Mode::kDecompress;
      break;
    case 't':
      options.mode = Mode::kTest;
      break;
    case 'l':
      options.mode = Mode::kList;
      break;
    case 'f':
      options.force = true;
      break;
    case 'k':  // sources are kept unless --rm says otherwise
      break;
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':  // one format, one level: taken for scripts written for other tools
      break;
    case kRemoveSourceOnly:
      options.remove_source = true;
      break;
    case 'c':
      options.to_stdout = true;
      break;
    case 'v':
      options.verbosity = std::max(options.verbosity, Verbosity::kLines);
      break;
    case kReportOnly:
      options.verbosity = Verbosity::kReport;
      break;
    case 'q':
      options.verbosity = Verbosity::kQuiet;
      break;
    case 'h':
      options.help = true;
      break;
    case 'V':
      options.version = true;
      break;
  }
}

// Checks what only the whole command line can show.
std::string CheckCombination(const Options& options) {
  if (options.help || options.version) return {};
  if (options.files.empty()) {
    return "no files given (use - for standard input)";
  }
  if (options.output) {
    if (options.output->empty()) return "-o needs a non-empty path";
    if (options.files.size() != 1) return "-o names the output of a single input";
    if (options.to_stdout) return "-c and -o cannot be used together";
  }
  if (options.mode == Mode::kTest && (options.output || options.to_stdout)) {
    return "-t writes nothing; -c and -o do not apply";
  }
  if (options.mode == Mode::kList && (options.output || options.to_stdout)) {
    return "-l writes nothing; -c and -o do not apply";
  }
  // The format has no frames: two compressed files in one stream could
  // never be told apart again.
  if (options.mode == Mode::kCompress && options.to_stdout && options.files.size() > 1) {
    return "-c compresses a single file (the format holds one file)";
  }
  int stdin_count = 0;
  for (const std::string& file : options.files) stdin_count += file == "-";
  if (stdin_count > 1) return "standard input (-) can be read only once";
  if (options.remove_source) {
    if (options.mode == Mode::kTest || options.mode == Mode::kList) {
      return "--rm removes a source after writing its output; -t and -l write nothing";
    }
    if (options.to_stdout || (options.output && *options.output == "-") || stdin_count > 0) {
      return "--rm removes a source file once its output file is on disk; not with "
             "standard input or output";
    }
  }
  return {};
}

}  // namespace

bool HasWildcard(const std::string& file) { return file.find_first_of("*?") != std::string::npos; }

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, bool stdin_is_terminal,
                                   const WildcardExpander& expand) {
  ParsedCommandLine parsed;
  Options& options = parsed.options;
  // Handing file names over in place, getopt never reorders the array.
  char* const* args = const_cast<char* const*>(argv);
  static const GetoptTable table;

  optind = 0;  // glibc: start afresh, also inside a half-read cluster
  opterr = 0;  // the messages are ours
  for (;;) {
    const int value = getopt_long(argc, args, kShortOptions, table.entries, nullptr);
    if (value == -1) break;
    if (value == kFileName) {
      options.files.emplace_back(optarg);
      continue;
    }
    // A BSD-derived getopt_long (Windows) also answers ':' for a value
    // given to an option that takes none.
    if (value == ':' && optopt >= kLongValue &&
        kLongOptions[optopt - kLongValue].has_arg == no_argument) {
      parsed.usage_error = "option '" + Spelling(optopt) + "' takes no value";
      return parsed;
    }
    if (value == ':') {
      parsed.usage_error = "option '" + Spelling(optopt) + "' needs a path";
      return parsed;
    }
    if (value == '?') {
      if (optopt >= kLongValue) {
        parsed.usage_error = "option '" + Spelling(optopt) + "' takes no value";
      } else if (optopt != 0) {
        parsed.usage_error = "unknown option '" + Spelling(optopt) + "'";
      } else {
        parsed.usage_error = LongOptionError(args[optind - 1]);
      }
      return parsed;
    }
    if (Letter(value) == 'o') {
      options.output = optarg;
    } else {
      ApplyFlag(Letter(value), options);
    }
  }
  // What follows "--".
  options.files.insert(options.files.end(), argv + optind, argv + argc);
  if (expand) {
    std::vector<std::string> files;
    for (const std::string& file : options.files) {
      std::vector<std::string> matches;
      if (HasWildcard(file)) matches = expand(file);
      if (matches.empty()) matches.push_back(file);
      files.insert(files.end(), matches.begin(), matches.end());
    }
    options.files = std::move(files);
  }
  // A filter, as compressors are used in pipelines; typing into a
  // terminal is no one's intent.
  if (options.files.empty() && !stdin_is_terminal) options.files = {"-"};
  parsed.usage_error = CheckCombination(options);
  return parsed;
}

std::string UsageText() {
  return "Usage: dun [OPTION]... [FILE]...\n"
         "Compress each FILE to FILE's name with the extension .dun, or with -d\n"
         "restore each compressed FILE to its former name. Sources are kept\n"
         "unless --rm is given.\n"
         "With no FILE, read standard input and write standard output, unless\n"
         "standard input is a terminal.\n"
         "\n"
         "  -d, -x, --decompress  extract instead of compressing; a FILE whose\n"
         "                        name does not end in .dun is skipped unless\n"
         "                        -f, -c or -o is given\n"
         "  -t, --test            check each compressed FILE as -d would, writing\n"
         "                        nothing: its structure and its restored name, not\n"
         "                        its content (the format holds no checksum)\n"
         "  -l, --list            list each compressed FILE: compressed size,\n"
         "                        content size, ratio, stored extension and the\n"
         "                        name -d would restore\n"
         "  -f, --force           replace an existing output file; with -d, -t or\n"
         "                        -l also take a FILE not named .dun\n"
         "  -k, --keep            keep the source (done unless --rm; accepted for\n"
         "                        habit)\n"
         "      --rm              remove each source once its output is complete\n"
         "                        and on disk; never after a failure, and not with\n"
         "                        -c or standard input; on Windows a read-only\n"
         "                        source is kept unless -f is given\n"
         "  -1 ... -9             accepted and ignored: one format, one level\n"
         "  -c, --stdout          write the result to standard output\n"
         "  -o, --output=PATH     write the result of the single FILE to PATH\n"
         "                        (- for standard output)\n"
         "  -v, --verbose         print one line for each file done\n"
         "      --report          print the window's report of each file\n"
         "  -q, --quiet           print nothing but errors (cancels -v, --report)\n"
         "  -h, --help            show this help and exit\n"
         "  -V, --version         show the version and exit\n"
         "\n"
         "A FILE of - reads standard input and writes standard output.\n"
         "Long options may be shortened while unambiguous (--dec, --rep).\n"
         "Names and messages sent to a file or pipe are UTF-8 on every system;\n"
         "a Windows console shows them in its own characters (before 'type' of\n"
         "such a file, 'chcp 65001' shows them whole).\n"
         "On Windows, /? shows this help, and dun expands * and ? in FILE itself,\n"
         "skipping hidden and system files as del does.\n"
         "Exit status: 0 when every file succeeded, 1 when any failed, 2 on a\n"
         "usage error.\n";
}

}  // namespace dunra::cli
