#include "platform/win32_file_system.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "platform/safe_write.h"
#include "platform/temp_folder.h"
#include "platform/win32_text.h"

namespace dunra {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The errno of the FileError that call throws, or 0.
template <typename Call>
int ErrorOf(Call call) {
  try {
    call();
  } catch (const FileError& e) {
    return e.error_number();
  }
  return 0;
}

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

TEST_F(Win32FileSystemTest, ReadsWholeFilesUpToTheLimit) {
  dir_.Write("empty", "");
  dir_.Write("four", "abcd");
  EXPECT_EQ(fs_.ReadFile(dir_ / "empty", 0), Bytes(""));
  EXPECT_EQ(fs_.ReadFile(dir_ / "four", 4), Bytes("abcd"));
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

TEST_F(Win32FileSystemTest, TempFilesAreNewAndUnique) {
  auto a = fs_.NewTempFile(dir_.path());
  auto b = fs_.NewTempFile(dir_.path());
  EXPECT_NE(a->path(), b->path());
  EXPECT_EQ(a->path().rfind(dir_.path(), 0), 0u);
  a->Append(Bytes("head"));
  a->Append(Bytes(""));
  a->Append(Bytes("tail"));
  a->Sync();
  a->Close();
  b->Close();
  EXPECT_EQ(fs_.ReadFile(a->path(), 100), Bytes("headtail"));
  EXPECT_EQ(ErrorOf([&] { a->Append(Bytes("x")); }), EBADF);
  EXPECT_EQ(ErrorOf([&] { fs_.NewTempFile(dir_ / "missing\\"); }), ENOENT);
}

TEST_F(Win32FileSystemTest, RenamesReplacingOrNot) {
  dir_.Write("a", "new");
  dir_.Write("b", "old");
  dir_.Write("c", "other");
  EXPECT_EQ(ErrorOf([&] { fs_.RenameFileNoReplace(dir_ / "a", dir_ / "b"); }),
            EEXIST);
  EXPECT_EQ(dir_.Read("b"), Bytes("old"));
  fs_.RenameFile(dir_ / "a", dir_ / "b");
  EXPECT_EQ(dir_.Read("b"), Bytes("new"));
  fs_.RenameFileNoReplace(dir_ / "c", dir_ / "d");
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"b", "d"}));
  EXPECT_EQ(ErrorOf([&] { fs_.RenameFile(dir_ / "x", dir_ / "y"); }), ENOENT);
}

TEST_F(Win32FileSystemTest, RemovesAndTellsWhatExistsAndWhatIsReadOnly) {
  dir_.Write("a", "x");
  dir_.Write("ro", "x");
  ASSERT_TRUE(SetFileAttributesW(WidePath(dir_ / "ro").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(fs_.FilePermissions(dir_ / "a"), 0666u);
  EXPECT_EQ(fs_.FilePermissions(dir_ / "ro"), 0444u);
  EXPECT_EQ(ErrorOf([&] { fs_.FilePermissions(dir_ / "none"); }), ENOENT);
  SetFileAttributesW(WidePath(dir_ / "ro").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(fs_.Exists(dir_ / "a"));
  EXPECT_FALSE(fs_.Exists(dir_ / "b"));
  EXPECT_FALSE(fs_.Exists(dir_ / "bad\xff"));
  fs_.RemoveFile(dir_ / "a");
  EXPECT_FALSE(fs_.Exists(dir_ / "a"));
  EXPECT_EQ(ErrorOf([&] { fs_.RemoveFile(dir_ / "a"); }), ENOENT);
  fs_.SyncFolder(dir_.path());
  EXPECT_EQ(ErrorOf([&] { fs_.SyncFolder(dir_ / "missing\\"); }), ENOENT);
}

}  // namespace
}  // namespace dunra
