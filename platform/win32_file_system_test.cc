#include "platform/win32_file_system.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_system_contract_test.h"
#include "platform/safe_write.h"
#include "platform/temp_folder.h"
#include "platform/win32_text.h"

namespace dunra {
namespace file_system_testing {
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FileSystemContractTest, Win32FileSystem);
}  // namespace file_system_testing

namespace {

using file_system_testing::Bytes;
using file_system_testing::ErrorOf;

// The names in a folder as the system lists them, "." and ".." left out.
std::vector<std::wstring> WideNames(const std::string& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(WidePath(folder + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

class Win32FileSystemTest : public ::testing::Test {
 protected:
  TempFolder dir_;
  Win32FileSystem fs_;
};

TEST_F(Win32FileSystemTest, RefusesAFileBeyondTheLimitSayingSo) {
  dir_.Write("four", "abcd");
  try {
    fs_.ReadFile(dir_ / "four", 3);
    FAIL() << "read a file beyond the limit";
  } catch (const FileError& e) {
    EXPECT_EQ(e.error_number(), EFBIG);
    EXPECT_STREQ(e.what(), "larger than 3 bytes");
  }
}

TEST_F(Win32FileSystemTest, RefusesWhatIsNoReadableFile) {
  ASSERT_TRUE(CreateDirectoryW(WidePath(dir_ / "folder.txt").c_str(), nullptr));
  struct Case {
    std::string path;
    int error_number;
  };
  const Case cases[] = {
      {dir_ / "missing.txt", ENOENT},
      {dir_ / "missing\\x.txt", ENOENT},
      {dir_ / "folder.txt", EISDIR},
      {"NUL", EINVAL},  // a device opens like a file
      {dir_ / "bad\xff.txt", EINVAL},  // no UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ErrorOf([&] { fs_.ReadFile(c.path, 1 << 20); }), c.error_number);
  }
}

TEST_F(Win32FileSystemTest, RefusesAFileAnotherProgramIsWriting) {
  dir_.Write("busy.txt", "x");
  const HANDLE writer = CreateFileW(WidePath(dir_ / "busy.txt").c_str(), GENERIC_WRITE,
                                    0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ErrorOf([&] { fs_.ReadFile(dir_ / "busy.txt", 10); }), EBUSY);
  CloseHandle(writer);
  EXPECT_EQ(fs_.ReadFile(dir_ / "busy.txt", 10), Bytes("x"));
}

TEST_F(Win32FileSystemTest, NonAsciiAndLongNamesWorkThroughout) {
  // A folder chain that takes the whole path well past MAX_PATH.
  std::string folder = dir_ / "long\\";
  ASSERT_TRUE(CreateDirectoryW(WidePath(folder).c_str(), nullptr));
  for (int i = 0; i < 3; ++i) {
    folder += std::string(100, static_cast<char>('a' + i)) + "\\";
    ASSERT_TRUE(CreateDirectoryW(WidePath(folder).c_str(), nullptr)) << folder;
  }
  ASSERT_GT(folder.size(), 300u);
  const std::vector<uint8_t> content = Bytes("content");
  struct Case {
    std::string folder, name;
    std::wstring wide_name;
  };
  const Case cases[] = {
      {dir_.path(), "\xe6\x97\xa5\xe6\x9c\xac.txt", L"\u65e5\u672c.txt"},
      {dir_.path(), "caf\xc3\xa9 \xf0\x9f\x98\x80.d", L"caf\u00e9 \U0001F600.d"},
      {folder, "\xd0\xb4.txt", L"\u0434.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.folder + c.name;
    WriteFileSafely(fs_, path, {content});
    EXPECT_TRUE(fs_.Exists(path));
    EXPECT_EQ(fs_.ReadFile(path, 100), content);
    const std::vector<std::wstring> names = WideNames(c.folder);
    EXPECT_NE(std::find(names.begin(), names.end(), c.wide_name), names.end());
    fs_.RemoveFile(path);
    EXPECT_FALSE(fs_.Exists(path));
  }
}

TEST_F(Win32FileSystemTest, TellsWhatWasReadFromTheOpenFile) {
  dir_.Write("a", "x");
  dir_.Write("ro", "x");
  ASSERT_TRUE(SetFileAttributesW(WidePath(dir_ / "ro").c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(CreateHardLinkW(WidePath(dir_ / "hard").c_str(),
                              WidePath(dir_ / "a").c_str(), nullptr));
  const FileContent a = fs_.ReadFileContent(dir_ / "a", 10);
  const FileContent ro = fs_.ReadFileContent(dir_ / "ro", 10);
  SetFileAttributesW(WidePath(dir_ / "ro").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(a.permissions, 0666u);
  EXPECT_EQ(ro.permissions, 0444u);
  ASSERT_TRUE(a.identity.has_value());
  EXPECT_NE(a.identity, ro.identity);
  EXPECT_EQ(fs_.LookUp(dir_ / "hard").identity, a.identity);
  EXPECT_EQ(fs_.LookUp(dir_ / "A").identity, a.identity);  // any letter case
  EXPECT_FALSE(fs_.Exists(dir_ / "bad\xff"));  // no UTF-8, so no such file
}

TEST_F(Win32FileSystemTest, LooksUpANameWithoutFollowingIt) {
  dir_.Write("file", "x");
  ASSERT_TRUE(CreateDirectoryW(WidePath(dir_ / "folder").c_str(), nullptr));
  const FileEntry file = fs_.LookUp(dir_ / "file");
  EXPECT_EQ(file.kind, FileEntry::Kind::kRegular);
  ASSERT_TRUE(file.identity.has_value());
  EXPECT_EQ(fs_.LookUp(dir_ / "folder").kind, FileEntry::Kind::kOther);
  EXPECT_EQ(fs_.LookUp("NUL").kind, FileEntry::Kind::kOther);
  EXPECT_EQ(fs_.LookUp(dir_ / "missing").kind, FileEntry::Kind::kNone);
  EXPECT_EQ(fs_.LookUp(dir_ / "missing\\x").kind, FileEntry::Kind::kNone);
  if (!CreateSymbolicLinkW(WidePath(dir_ / "link").c_str(), L"file", 0) ||
      !fs_.Exists(dir_ / "link")) {
    GTEST_SKIP() << "no symbolic links here (error " << GetLastError() << ")";
  }
  EXPECT_EQ(fs_.LookUp(dir_ / "link").kind, FileEntry::Kind::kSymlink);
  EXPECT_EQ(fs_.LookUp(dir_ / "link").identity, file.identity);
}

}  // namespace
}  // namespace dunra
