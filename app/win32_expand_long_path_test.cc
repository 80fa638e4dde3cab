// ExpandLongPath over the Win32 lookup, in real folders under Wine or
// Windows: '\' and '/' both split, the drive and a share's root stay as
// written, every other component gets its stored name.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>

#include "app/expand_long_path.h"
#include "platform/testing/temp_folder_test_util.h"
#include "platform/win32_directory_lookup.h"
#include "platform/win32_text.h"

namespace dunra {
namespace {

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

class Win32ExpandLongPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryW(WidePath(dir_ / "Program Files").c_str(), nullptr));
    dir_.Write("Program Files\\My Report.txt", "x");
    const std::wstring umlaut = WidePath(dir_ / "Program Files\\\xc3\x84rger.TXT");
    const HANDLE file =
        CreateFileW(umlaut.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    // The temporary folder's own path, as its folders store it.
    std::string root = dir_.path();
    root.pop_back();
    base_ = ExpandLongPath(root, lookup_);
    ASSERT_EQ(Lower(base_), Lower(root));
  }

  TempFolder dir_;
  Win32DirectoryLookup lookup_;
  std::string base_;
};

TEST_F(Win32ExpandLongPathTest, RestoresTheStoredNames) {
  const std::string files = base_ + "\\Program Files\\";
  std::string slashed = Lower(dir_.path());
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  struct Case {
    std::string path;
    std::string expanded;
  };
  const Case cases[] = {
      {Lower(dir_ / "PROGRAM FILES\\MY REPORT.TXT"), files + "My Report.txt"},
      {slashed + "program files/my report.TXT", files + "My Report.txt"},
      {dir_ / "program files\\\xc3\xa4rger.txt", files + "\xc3\x84rger.TXT"},
      {dir_ / "program files\\my*", files + "My Report.txt"},
      {dir_ / "program files\\missing.txt", dir_ / "program files\\missing.txt"},
      {dir_ / "missing\\my report.txt", dir_ / "missing\\my report.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string expanded = ExpandLongPath(c.path, lookup_);
    // The drive letter stays as written.
    EXPECT_EQ(expanded.substr(0, 2), c.path.substr(0, 2));
    EXPECT_EQ(Lower(expanded.substr(0, 2)) + expanded.substr(2),
              Lower(c.expanded.substr(0, 2)) + c.expanded.substr(2));
  }
  EXPECT_EQ(ExpandLongPath("", lookup_), "");
}

TEST_F(Win32ExpandLongPathTest, GivesTheLongNameForAShortOne) {
  const std::wstring long_path = WidePath(dir_ / "Program Files\\My Report.txt");
  wchar_t short_path[MAX_PATH];
  const DWORD length = GetShortPathNameW(long_path.c_str(), short_path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH || long_path == short_path) {
    GTEST_SKIP() << "this volume keeps no short names";
  }
  EXPECT_EQ(ExpandLongPath(Utf8(short_path), lookup_), base_ + "\\Program Files\\My Report.txt");
}

TEST_F(Win32ExpandLongPathTest, ARelativePathIsMadeAbsoluteFromTheCurrentFolder) {
  const std::string before = lookup_.CurrentFolder();
  ASSERT_TRUE(SetCurrentDirectoryW(WidePath(dir_.path()).c_str()));
  const std::string drive = Lower(dir_.path().substr(0, 2));
  const std::string relative = ExpandLongPath("program files\\MY REPORT.txt", lookup_);
  const std::string on_drive = ExpandLongPath(drive + "program files/my*", lookup_);
  const std::string missing = ExpandLongPath("missing.txt", lookup_);
  SetCurrentDirectoryW(WidePath(before).c_str());
  EXPECT_EQ(Lower(relative), Lower(base_ + "\\Program Files\\My Report.txt"));
  EXPECT_NE(relative.find("\\Program Files\\My Report.txt"), std::string::npos);
  EXPECT_EQ(Lower(on_drive), Lower(relative));
  EXPECT_NE(on_drive.find("\\Program Files\\My Report.txt"), std::string::npos);
  EXPECT_EQ(Lower(missing), Lower(dir_ / "missing.txt"));
  // Another drive's current folder is unknown here: kept as written.
  EXPECT_EQ(ExpandLongPath("q:x.txt", lookup_), "q:x.txt");
}

// A lookup that answers for the paths it was given, like a share's
// folders would, and fails for the rest (as for the share's root).
class AnswerLookup : public DirectoryLookup {
 public:
  std::optional<std::string> StoredName(const std::string& path) override {
    looked_up.push_back(path);
    const auto found = names.find(path);
    if (found == names.end()) return std::nullopt;
    return found->second;
  }
  std::string CurrentFolder() override { return "C:\\Users\\ann"; }

  std::map<std::string, std::string> names;
  std::vector<std::string> looked_up;
};

TEST(Win32ExpandLongPath, AShareKeepsItsServerAndShareAsWritten) {
  AnswerLookup lookup;
  lookup.names = {{"\\\\SERVER\\docs\\data\\report~1.txt", "Report 1998.txt"},
                  {"\\\\SERVER\\docs\\data", "Data"}};
  EXPECT_EQ(ExpandLongPath("\\\\SERVER\\docs\\data\\report~1.txt", lookup),
            "\\\\SERVER\\docs\\Data\\Report 1998.txt");
  EXPECT_EQ(lookup.looked_up.back(), "\\\\SERVER\\docs");
  // The root of the current drive, and a bare drive, are no relative paths.
  lookup.names = {{"\\data", "Data"}};
  EXPECT_EQ(ExpandLongPath("\\data", lookup), "\\Data");
  EXPECT_EQ(ExpandLongPath("C:", lookup), "C:");
}

}  // namespace
}  // namespace dunra
