#include "app/command_line.h"

#include <gtest/gtest.h>

#include "platform/testing/temp_folder_test_util.h"
#ifdef _WIN32
#include "platform/win32_file_system.h"
#else
#include "platform/posix_file_system.h"
#endif

namespace dunra {
namespace {

TEST(CommandLineTest, OnlyExactlyOneArgumentIsDispatched) {
  struct Case {
    std::vector<const char*> argv;
    std::optional<std::string> dispatched;
  };
  const Case cases[] = {
      {{"dunra"}, std::nullopt},
      {{"dunra", "a b.txt"}, "a b.txt"},
      {{"dunra", "a", "b.txt"}, std::nullopt},  // a path with spaces, unquoted
      {{"dunra", "a", "b", "c"}, std::nullopt},
      {{"dunra", "", "a.dun"}, "a.dun"},  // an empty argument does not count
      {{"dunra", ""}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto arguments = ProgramArguments(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(SingleArgument(arguments), c.dispatched) << c.argv.size();
  }
}

TEST(CommandLineTest, ALoneArgumentNamingAFileCountsWhateverTheToolkitTookOut) {
  TempFolder dir;
  dir.Write("-reverse", "a file named like a toolkit option");
#ifdef _WIN32
  Win32FileSystem fs;
#else
  PosixFileSystem fs;
#endif
  using Arguments = std::vector<std::string>;
  const Arguments file = {dir / "-reverse"};
  EXPECT_EQ(StartArguments(file, {}, fs), file);
  // Not a file: the toolkit's option it was.
  EXPECT_EQ(StartArguments({dir / "-style"}, {}, fs), Arguments{});
  // More than one argument: what the toolkit left decides.
  EXPECT_EQ(StartArguments({"-style", "Fusion", "x.txt"}, {"x.txt"}, fs), Arguments{"x.txt"});
}

}  // namespace
}  // namespace dunra
