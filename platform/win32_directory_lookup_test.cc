/*
 * Tests the Win32 directory lookup in a fresh temporary folder holding "Program Files" with two
 * files, one of them with a non-ASCII name.
 */
#include "platform/win32_directory_lookup.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/safe_write.h"
#include "platform/testing/temp_folder_test_util.h"
#include "platform/win32_file_system.h"
#include "platform/win32_text.h"

namespace dunra {
namespace {

class Win32DirectoryLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryW(WidePath(dir_ / "Program Files").c_str(), nullptr));
    // Through the wide calls: the test library's own writes take no
    // UTF-8 names.
    const std::vector<uint8_t> content = {'x'};
    WriteFileSafely(fs_, dir_ / "Program Files\\My Report.txt", {content});
    WriteFileSafely(fs_, dir_ / "Program Files\\\xc3\x84rger.TXT", {content});
  }

  TempFolder dir_;
  Win32FileSystem fs_;
  Win32DirectoryLookup lookup_;
};

TEST_F(Win32DirectoryLookupTest, GivesTheStoredNameInItsStoredCase) {
  struct Case {
    std::string path;
    std::string stored;
  };
  // Each path writes a component in another letter case or with '/' for '\'; the stored case must
  // come back for each.
  const Case cases[] = {
      {dir_ / "Program Files", "Program Files"},
      {dir_ / "PROGRAM FILES", "Program Files"},
      {dir_ / "program files\\my report.TXT", "My Report.txt"},
      {dir_ / "Program Files/MY REPORT.TXT", "My Report.txt"},
      {dir_ / "Program Files\\\xc3\xa4rger.txt", "\xc3\x84rger.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(lookup_.StoredName(c.path), c.stored);
  }
}

TEST_F(Win32DirectoryLookupTest, GivesTheLongNameForAShortOne) {
  const std::wstring long_path = WidePath(dir_ / "Program Files\\My Report.txt");
  wchar_t short_path[MAX_PATH];
  const DWORD length = GetShortPathNameW(long_path.c_str(), short_path, MAX_PATH);
  // The volume may keep no 8.3 names or give the long path back unchanged; then there is nothing
  // to test.
  if (length == 0 || length >= MAX_PATH || long_path == short_path) {
    GTEST_SKIP() << "this volume keeps no short names";
  }
  const std::string path = Utf8(short_path);
  // A '~' shows that the path really is in short form.
  EXPECT_NE(path.find('~'), std::string::npos) << path;
  EXPECT_EQ(lookup_.StoredName(path), "My Report.txt");
}

TEST_F(Win32DirectoryLookupTest, AWildcardGivesItsFirstMatchAndNeverADotEntry) {
  EXPECT_EQ(lookup_.StoredName(dir_ / "Program Files\\My*.txt"), "My Report.txt");
  // A "*" search returns entries in the file system's own order, so either file may come first.
  const std::optional<std::string> any = lookup_.StoredName(dir_ / "Program Files\\*");
  ASSERT_TRUE(any.has_value());
  EXPECT_TRUE(*any == "My Report.txt" || *any == "\xc3\x84rger.TXT") << *any;
  // A pattern that matches nothing gives nullopt, never a dot entry.
  EXPECT_EQ(lookup_.StoredName(dir_ / "Program Files\\*.none"), std::nullopt);
}

TEST_F(Win32DirectoryLookupTest, NamesNoEntryForRootsDrivesAndMissingPaths) {
  // Drives and roots have no last name, missing entries are not found, and a path with a byte that
  // is no UTF-8 cannot be widened.
  for (const std::string& path :
       {std::string("C:"), std::string("C:\\"), std::string("c:"), dir_.path(),
        dir_ / "missing.txt", dir_ / "missing\\x.txt", std::string(""),
        std::string("\\\\server\\share"), dir_ / "bad\xff"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(lookup_.StoredName(path), std::nullopt);
  }
}

TEST_F(Win32DirectoryLookupTest, CurrentFolderIsTheProcesssOwn) {
  const std::string before = lookup_.CurrentFolder();
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(SetCurrentDirectoryW(WidePath(dir_ / "Program Files").c_str()));
  const std::string now = lookup_.CurrentFolder();
  // The old folder is put back before the check, so that a failed expectation still leaves the
  // process in its old folder.
  SetCurrentDirectoryW(WidePath(before).c_str());
  EXPECT_EQ(now, dir_ / "Program Files");
}

}  // namespace
}  // namespace dunra
