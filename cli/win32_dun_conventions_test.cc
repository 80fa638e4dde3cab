// dun.exe keeps to Windows' own conventions: /? for help, the system's
// words for its errors, the read-only attribute as "keep this", and UTF-8
// in a redirected file.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/dun_process_test_util.h"
#include "platform/testing/temp_folder_test_util.h"
#include "platform/win32_text.h"

namespace dunra::test_util {
namespace {
namespace fs = std::filesystem;

class DunConventions : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(temp_.path()) / "work";
    fs::create_directory(folder_);
    WriteWholeFile(folder_ / "a.txt", "ABBBBC");
  }
  ProcessResult Dun(const std::string& arguments) {
    return RunDunInCmd(folder_, temp_.path(), arguments);
  }

  TempFolder temp_;
  fs::path folder_;
};

TEST_F(DunConventions, SlashQuestionMarkIsHelp) {
  const ProcessResult result = Dun("/?");
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out.rfind("Usage: dun ", 0), 0u) << result.out;
  EXPECT_EQ(result.err, "");
}

// The reason after the name is the system's message for the error, not
// the C library's wording of the errno value it maps to.
TEST_F(DunConventions, FailuresAreToldInTheSystemsWords) {
  const ProcessResult missing = Dun("nope.txt");
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ(missing.err, "dun: nope.txt: " + SystemMessage(ERROR_FILE_NOT_FOUND) + "\n");
  EXPECT_EQ(missing.err.find("No such file"), std::string::npos);

  // Held open by a program that shares nothing.
  const HANDLE held = CreateFileW((folder_ / "a.txt").wstring().c_str(), GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const ProcessResult busy = Dun("a.txt");
  CloseHandle(held);
  EXPECT_EQ(busy.exit_status, 1);
  EXPECT_EQ(busy.err, "dun: a.txt: " + SystemMessage(ERROR_SHARING_VIOLATION) + "\n");
}

TEST_F(DunConventions, RemoveKeepsAReadOnlySourceUnlessForced) {
  const std::wstring source = (folder_ / "a.txt").wstring();
  ASSERT_TRUE(SetFileAttributesW(source.c_str(), FILE_ATTRIBUTE_READONLY));
  const ProcessResult kept = Dun("--rm a.txt");
  EXPECT_EQ(kept.exit_status, 1);
  EXPECT_EQ(kept.err,
            "dun: a.txt: output written, source kept: it is read-only (use -f to remove it)\n");
  EXPECT_TRUE(fs::exists(folder_ / "a.dun"));
  EXPECT_TRUE(fs::exists(folder_ / "a.txt"));

  const ProcessResult forced = Dun("--rm -f a.txt");
  EXPECT_EQ(forced.exit_status, 0) << forced.err;
  EXPECT_FALSE(fs::exists(folder_ / "a.txt"));
}

// UTF-8 whatever the console's code page: every name arrives whole, as
// the Linux program writes it (see --help).
TEST_F(DunConventions, ARedirectedNameIsUtf8) {
  const std::string name = "\xE6\x97\xA5\xE6\x9C\xAC.txt";  // 日本.txt
  WriteWholeFile(folder_ / PathFromUtf8(name), "ABBBBC");
  const ProcessResult result = RunDunProcess(folder_, temp_.path(), {"-v", name});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err.rfind(name + " -> \xE6\x97\xA5\xE6\x9C\xAC.dun: ", 0), 0u) << result.err;
}

}  // namespace
}  // namespace dunra::test_util
