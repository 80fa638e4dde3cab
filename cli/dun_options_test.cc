/*
 * Tests ParseCommandLine through a Parse helper that adds a program name and the null entry main()
 * would get, then checks the options or the exact usage error for tables of command lines. Each
 * table-driven test runs its cases under SCOPED_TRACE, so a failure names the arguments or the
 * expected message. The cases cover accepted spellings, every usage message, the limits of --rm,
 * ignored levels, the standard-input default, POSIXLY_CORRECT and wildcard expansion.
 * ParseCommandLine sets optind to 0 on each call, so one call's getopt state does not leak into
 * the next, but tests must not call it from two threads at once.
 */
#include "cli/dun_options.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace dunra::cli {
namespace {

// args is taken by value so the program name and terminator can be added. stdin_is_terminal
// defaults to true, so an empty file list stays an error instead of becoming "-".
ParsedCommandLine Parse(std::vector<const char*> args, bool stdin_is_terminal = true) {
  args.insert(args.begin(), "dun");
  // As for main(): argv[argc] is null, and some getopt_long read it.
  args.push_back(nullptr);
  // argc leaves out the trailing null, as main() would see it.
  return ParseCommandLine(static_cast<int>(args.size()) - 1, args.data(), stdin_is_terminal);
}

constexpr Verbosity kQuiet = Verbosity::kQuiet;
constexpr Verbosity kLines = Verbosity::kLines;
constexpr Verbosity kReport = Verbosity::kReport;

TEST(DunOptions, AcceptedCommandLines) {
  struct Case {
    std::vector<const char*> args;
    Mode mode;
    bool force, to_stdout;
    Verbosity verbosity;
    const char* output;  // nullptr: none
    std::vector<std::string> files;
  };
  // Worked rows: "-tfcv a.dun -d" sets kTest, then force, stdout and kLines, and the -d after the
  // file name turns the mode into kDecompress. "--report -v" stays kReport because -v only raises
  // verbosity to at least kLines. "--output -v a" gives -o the value "-v", because a required
  // value takes the next word whatever it looks like.
  const Case cases[] = {
      {{"a.txt", "b.c"}, Mode::kCompress, false, false, kQuiet, nullptr, {"a.txt", "b.c"}},
      {{"-d", "a.dun"}, Mode::kDecompress, false, false, kQuiet, nullptr, {"a.dun"}},
      {{"-x", "a.dun"}, Mode::kDecompress, false, false, kQuiet, nullptr, {"a.dun"}},
      {{"--decompress", "a.dun"}, Mode::kDecompress, false, false, kQuiet, nullptr, {"a.dun"}},
      {{"--test", "a.dun", "-"}, Mode::kTest, false, false, kQuiet, nullptr, {"a.dun", "-"}},
      {{"-l", "a.dun"}, Mode::kList, false, false, kQuiet, nullptr, {"a.dun"}},
      // Clusters, options after file names, last of -d/-t/-l wins.
      {{"-tfcv", "a.dun", "-d"}, Mode::kDecompress, true, true, kLines, nullptr, {"a.dun"}},
      {{"-dc", "a.dun", "b.dun"},
       Mode::kDecompress,
       false,
       true,
       kQuiet,
       nullptr,
       {"a.dun", "b.dun"}},
      {{"-v", "-q", "a"}, Mode::kCompress, false, false, kQuiet, nullptr, {"a"}},
      {{"--force", "--stdout", "--verbose", "a"},
       Mode::kCompress,
       true,
       true,
       kLines,
       nullptr,
       {"a"}},
      // -k is habit; --report is not lowered by a later -v.
      {{"-k", "-dk", "--keep", "a"}, Mode::kDecompress, false, false, kQuiet, nullptr, {"a"}},
      {{"--report", "-v", "a"}, Mode::kCompress, false, false, kReport, nullptr, {"a"}},
      {{"-v", "--report", "-q", "a"}, Mode::kCompress, false, false, kQuiet, nullptr, {"a"}},
      // Unambiguous abbreviations of long options.
      {{"--dec", "--forc", "--verb", "--rep", "a"},
       Mode::kDecompress,
       true,
       false,
       kReport,
       nullptr,
       {"a"}},
      {{"--l", "--k", "a"}, Mode::kList, false, false, kQuiet, nullptr, {"a"}},
      {{"--out=o", "a"}, Mode::kCompress, false, false, kQuiet, "o", {"a"}},
      // -o in every spelling.
      {{"-o", "out.dun", "a.txt"}, Mode::kCompress, false, false, kQuiet, "out.dun", {"a.txt"}},
      {{"-dvoout.txt", "a.dun"}, Mode::kDecompress, false, false, kLines, "out.txt", {"a.dun"}},
      {{"--output=o", "a"}, Mode::kCompress, false, false, kQuiet, "o", {"a"}},
      {{"--output", "-v", "a"}, Mode::kCompress, false, false, kQuiet, "-v", {"a"}},
      // "--" ends options; "-" is standard input.
      {{"-f", "--", "-d", "--x"}, Mode::kCompress, true, false, kQuiet, nullptr, {"-d", "--x"}},
      {{"-c", "-"}, Mode::kCompress, false, true, kQuiet, nullptr, {"-"}},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const char* arg : c.args) label += std::string(arg) + " ";
    SCOPED_TRACE(label);
    const ParsedCommandLine parsed = Parse(c.args);
    // A failing ASSERT ends the whole test here, not only this case, since the remaining checks
    // would read options from a rejected line.
    ASSERT_EQ(parsed.usage_error, "");
    const Options& o = parsed.options;
    EXPECT_EQ(o.mode, c.mode);
    EXPECT_EQ(o.force, c.force);
    EXPECT_EQ(o.to_stdout, c.to_stdout);
    EXPECT_EQ(o.verbosity, c.verbosity);
    // The output value is compared only when one is expected, because dereferencing an empty
    // optional is undefined.
    EXPECT_EQ(o.output.has_value(), c.output != nullptr);
    if (c.output) {
      EXPECT_EQ(*o.output, c.output);
    }
    EXPECT_EQ(o.files, c.files);
  }
}

TEST(DunOptions, UsageErrorsNameTheProblem) {
  struct Case {
    std::vector<const char*> args;
    std::string error;
  };
  // "--fo=yes" names "--force" because Spelling uses the table's full name for the matched entry.
  // "--forcex=1" is cut at '=' to "forcex", which no option starts with, so it is unknown. "--ver"
  // lists its matches in table order. "-zd" fails at z before d is read.
  const Case cases[] = {
      {{}, "no files given (use - for standard input)"},
      {{"-v"}, "no files given (use - for standard input)"},
      {{"-z", "a"}, "unknown option '-z'"},
      {{"-dz", "a"}, "unknown option '-z'"},
      {{"-zd", "a"}, "unknown option '-z'"},
      {{"--kept", "a"}, "unknown option '--kept'"},
      {{"--forcex=1", "a"}, "unknown option '--forcex'"},
      {{"--ver", "a"}, "option '--ver' is ambiguous (--verbose, --version)"},
      {{"--force=yes", "a"}, "option '--force' takes no value"},
      {{"--fo=yes", "a"}, "option '--force' takes no value"},
      {{"a", "-o"}, "option '-o' needs a path"},
      {{"a", "-do"}, "option '-o' needs a path"},
      {{"a", "--output"}, "option '--output' needs a path"},
      {{"a", "--outp"}, "option '--output' needs a path"},
      {{"-o", "", "a"}, "-o needs a non-empty path"},
      {{"-o", "x", "a", "b"}, "-o names the output of a single input"},
      {{"-c", "-o", "x", "a"}, "-c and -o cannot be used together"},
      {{"-t", "-c", "a"}, "-t writes nothing; -c and -o do not apply"},
      {{"-t", "-o", "x", "a"}, "-t writes nothing; -c and -o do not apply"},
      {{"-l", "-c", "a"}, "-l writes nothing; -c and -o do not apply"},
      {{"-", "a", "-"}, "standard input (-) can be read only once"},
      {{"-c", "a", "b"}, "-c compresses a single file (the format holds one file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(Parse(c.args).usage_error, c.error);
  }
}

// With no file names, standard input is the file, but not from a terminal.
TEST(DunOptions, RemoveSourceOnlyWithFileOutputs) {
  EXPECT_FALSE(Parse({"a"}).options.remove_source);
  // An -o path that is a real file still counts as output on disk, so --rm is accepted with it.
  for (const std::vector<const char*>& args :
       {std::vector<const char*>{"--rm", "a"}, {"-d", "a.dun", "--rm"}, {"--rm", "-o", "x", "a"}}) {
    EXPECT_EQ(Parse(args).usage_error, "");
    EXPECT_TRUE(Parse(args).options.remove_source);
  }
  const char kNoStreams[] =
      "--rm removes a source file once its output file is on disk; not with standard input "
      "or output";
  // Each of these lines reads standard input or writes standard output, so the stream check
  // refuses --rm.
  for (const std::vector<const char*>& args : {std::vector<const char*>{"--rm", "-c", "a"},
                                               {"--rm", "-o", "-", "a"},
                                               {"--rm", "-"},
                                               {"-d", "--rm", "a.dun", "-"}}) {
    EXPECT_EQ(Parse(args).usage_error, kNoStreams);
  }
  // With standard input not a terminal, the empty file list becomes "-", which then trips the
  // standard-input check.
  EXPECT_EQ(Parse({"--rm"}, false).usage_error, kNoStreams);  // a filter
  // The -t/-l check comes before the stream check, so this message is the one reported.
  EXPECT_EQ(Parse({"-l", "--rm", "a.dun"}).usage_error,
            "--rm removes a source after writing its output; -t and -l write nothing");
}

TEST(DunOptions, ALevelIsAcceptedAndChangesNothing) {
  // "-19" is a cluster of -1 and -9, and both are ignored.
  for (const char* level : {"-1", "-5", "-9", "-19"}) {
    const ParsedCommandLine parsed = Parse({level, "a"});
    EXPECT_EQ(parsed.usage_error, "") << level;
    EXPECT_EQ(parsed.options.mode, Mode::kCompress);
    EXPECT_EQ(parsed.options.files, std::vector<std::string>{"a"});
  }
  EXPECT_EQ(Parse({"-d9", "a.dun"}).options.mode, Mode::kDecompress);
  // '0' is not in the short option string, so getopt reports it as unknown.
  EXPECT_EQ(Parse({"-0", "a"}).usage_error, "unknown option '-0'");
}

TEST(DunOptions, NoFilesMeansStandardInputUnlessATerminal) {
  // "-o x.dun" passes because "-" is then the single input that -o requires.
  for (const std::vector<const char*>& args :
       {std::vector<const char*>{}, {"-d"}, {"-lv"}, {"-o", "x.dun"}}) {
    const ParsedCommandLine parsed = Parse(args, /*stdin_is_terminal=*/false);
    EXPECT_EQ(parsed.usage_error, "");
    EXPECT_EQ(parsed.options.files, std::vector<std::string>{"-"});
  }
  EXPECT_EQ(Parse({"-d", "a.dun"}, false).options.files, std::vector<std::string>{"a.dun"});
  EXPECT_EQ(Parse({"-d"}, true).usage_error, "no files given (use - for standard input)");
}

// The C library stops at the first file name when POSIXLY_CORRECT is set,
// unless asked for file names in place.
TEST(DunOptions, OptionsMayFollowFileNamesEvenWhenPosixlyCorrect) {
#ifdef _WIN32
  // The variable is set for the whole process and cleared right after the parse, so later tests
  // parse without it.
  ASSERT_EQ(_putenv_s("POSIXLY_CORRECT", "1"), 0);
  const ParsedCommandLine parsed = Parse({"a.dun", "-d", "b.dun", "--", "-v"});
  _putenv_s("POSIXLY_CORRECT", "");
#else
  ASSERT_EQ(::setenv("POSIXLY_CORRECT", "1", 1), 0);
  const ParsedCommandLine parsed = Parse({"a.dun", "-d", "b.dun", "--", "-v"});
  ::unsetenv("POSIXLY_CORRECT");
#endif
  EXPECT_EQ(parsed.options.mode, Mode::kDecompress);
  // "-v" follows "--", so it is kept as a file name, not read as an option.
  EXPECT_EQ(parsed.options.files, (std::vector<std::string>{"a.dun", "b.dun", "-v"}));
}

// Where the program expands patterns, each stands for its matches before
// the whole line is checked; one that matches nothing stays as written.
// The value of -o is no file argument.
TEST(DunOptions, PatternsStandForTheirMatchesBeforeTheChecks) {
  // Unknown patterns return nothing, which the parser answers by keeping the argument as written.
  const WildcardExpander expand = [](const std::string& pattern) {
    if (pattern == "*.txt") return std::vector<std::string>{"A.txt", "b.txt"};
    if (pattern == "?.log") return std::vector<std::string>{"d.log"};
    return std::vector<std::string>{};
  };
  const auto parse = [&](std::vector<const char*> args) {
    args.insert(args.begin(), "dun");
    args.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(args.size()) - 1, args.data(), true, expand);
  };
  struct Case {
    std::vector<const char*> args;
    std::vector<std::string> files;
    std::string usage_error;
  };
  // "*.dun" is the value of -o, not a file argument, so it is never expanded. Patterns after "--"
  // are still expanded, because expansion runs over the whole file list. In the last row "*.txt"
  // turns into two files, so -o fails its single-input check.
  const Case cases[] = {
      {{"*.txt", "c.txt", "*.none"}, {"A.txt", "b.txt", "c.txt", "*.none"}, ""},
      {{"-o", "*.dun", "?.log"}, {"d.log"}, ""},
      {{"-", "--", "?.log"}, {"-", "d.log"}, ""},
      {{"-o", "one.dun", "*.txt"}, {"A.txt", "b.txt"}, "-o names the output of a single input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const ParsedCommandLine parsed = parse(c.args);
    EXPECT_EQ(parsed.usage_error, c.usage_error);
    // Files are compared only on success, since the parser returns its options unchecked once it
    // reports an error.
    if (c.usage_error.empty()) {
      EXPECT_EQ(parsed.options.files, c.files);
    }
  }
  // Parse passes no expander, so the pattern stays a literal name.
  EXPECT_EQ(Parse({"*.txt"}).options.files, std::vector<std::string>{"*.txt"});
}

TEST(DunOptions, HelpAndVersionNeedNoFiles) {
  // CheckCombination returns at once for help or version, so no files are needed. "--he" is an
  // unambiguous abbreviation of --help.
  EXPECT_TRUE(Parse({"--help"}).options.help);
  EXPECT_EQ(Parse({"--help"}).usage_error, "");
  EXPECT_TRUE(Parse({"-V"}).options.version);
  EXPECT_EQ(Parse({"--version"}).usage_error, "");
  EXPECT_TRUE(Parse({"--he"}).options.help);
}

}  // namespace
}  // namespace dunra::cli
