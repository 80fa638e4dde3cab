// dun.exe under cmd /c, which hands "*" and "?" to it as typed.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

#include "cli/dun_process_test_util.h"
#include "platform/testing/temp_folder_test_util.h"
#include "platform/win32_text.h"

namespace dunra::test_util {
namespace {
namespace fs = std::filesystem;

// The sources of dun -v's lines ("a.txt -> a.dun: ..."), in order.
std::vector<std::string> Sources(const std::string& err) {
  std::vector<std::string> sources;
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    const size_t arrow = line.find(" -> ");
    if (arrow != std::string::npos) sources.push_back(line.substr(0, arrow));
  }
  return sources;
}

TEST(DunWildcards, FileArgumentsMatchInNameOrderAndStoredCase) {
  struct Case {
    std::string arguments;
    int exit_status;
    std::vector<std::string> sources;
    std::string err_line;  // a line the errors must hold, when not empty
  };
  const Case cases[] = {
      // a.txtx does not match, whatever its short name; hidden and
      // system files only by their own names, as del takes them.
      {"-v *.txt", 0, {"A.txt", "b.txt", "c.TXT"}, ""},
      {"-v ?.log", 0, {"d.log"}, ""},
      {"-v *.none b.txt", 1, {"b.txt"}, "dun: *.none: " + SystemMessage(ERROR_FILE_NOT_FOUND)},
      {"-v h.txt s.txt", 0, {"h.txt", "s.txt"}, ""},
      {"-o one.dun *.txt", 2, {}, "dun: -o names the output of a single input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("dun " + c.arguments);
    const TempFolder temp;
    const fs::path folder = fs::path(temp.path()) / "work";
    fs::create_directory(folder);
    for (const char* name :
         {"b.txt", "A.txt", "c.TXT", "a.txtx", "d.log", "dd.log", "h.txt", "s.txt"}) {
      WriteWholeFile(folder / name, std::string(40, name[0]));
    }
    ASSERT_TRUE(SetFileAttributesW((folder / "h.txt").wstring().c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesW((folder / "s.txt").wstring().c_str(), FILE_ATTRIBUTE_SYSTEM));
    const ProcessResult result = RunDunInCmd(folder, temp.path(), c.arguments);
    EXPECT_EQ(result.exit_status, c.exit_status) << result.err;
    EXPECT_EQ(Sources(result.err), c.sources) << result.err;
    if (!c.err_line.empty()) {
      EXPECT_NE(result.err.find(c.err_line + "\n"), std::string::npos) << result.err;
    }
  }
}

}  // namespace
}  // namespace dunra::test_util
