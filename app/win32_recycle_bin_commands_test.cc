// The window's commands with the real Recycle Bin. Wine's is the desktop
// trash under XDG_DATA_HOME, read once per process: each test points it at
// a folder of its own before the shell first looks.

// The program's MB_* constants and MessageBox before the system's macros
// of the same names.
#include "app/fake_message_box.h"
#include "app/fake_report_memo.h"
#include "app/file_commands.h"

#include <windows.h>
#undef MessageBox

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/fault_injecting_file_system.h"
#include "platform/testing/temp_folder_test_util.h"
#include "platform/win32_file_system.h"
#include "platform/win32_text.h"
#include "platform/win32_trash.h"

namespace dunra {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class Win32RecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using UnixName = char*(CDECL*)(const wchar_t*);
    // Through a plain function pointer: FARPROC's own type says nothing.
    const auto unix_name = reinterpret_cast<UnixName>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unix_name == nullptr) GTEST_SKIP() << "not under Wine";
    char* name = unix_name(WidePath(dir_.path()).c_str());
    unix_folder_ = name;
    HeapFree(GetProcessHeap(), 0, name);
    dir_.Write("a.txt", "ABBBBC");
    dir_.Write("a.dun", "the older a.dun");
  }
  void UseTrashUnder(const std::string& data_home) {
    SetEnvironmentVariableW(L"XDG_DATA_HOME", Wide(unix_folder_ + data_home).c_str());
  }

  TempFolder dir_;
  std::string unix_folder_;  // ends in '/'
  Win32FileSystem fs_;
  FakeReportMemo memo_;
  FakeMessageBox box_;
  CommandAnimation animation_;
  Win32Trash trash_;
  FileCommands commands_{fs_, memo_, box_, animation_, trash_};
};

// The bin's entries: each file's content and the path its note gives,
// the one a restore puts it back under.
std::vector<std::pair<std::string, std::string>> Recycled(const std::string& trash) {
  std::vector<std::pair<std::string, std::string>> recycled;
  for (const auto& entry : std::filesystem::directory_iterator(trash + "\\files")) {
    const std::string info =
        ReadWholeFile(trash + "\\info\\" + entry.path().filename().string() + ".trashinfo");
    const size_t path = info.find("Path=");
    const std::string noted =
        path == std::string::npos ? "" : info.substr(path + 5, info.find('\n', path) - path - 5);
    recycled.emplace_back(ReadWholeFile(entry.path()), noted);
  }
  return recycled;
}

TEST_F(Win32RecycleTest, AnOlderOutputGoesToTheRecycleBinUnderItsOwnName) {
  CreateDirectoryW(WidePath(dir_ / "share").c_str(), nullptr);
  UseTrashUnder("share");
  commands_.Compress(dir_ / "a.txt");
  EXPECT_TRUE(box_.shown.empty());
  EXPECT_NE(dir_.Read("a.dun"), Bytes("the older a.dun"));
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"a.dun", "a.txt", "share"}));
  const std::string trash = dir_ / "share\\Trash";
  EXPECT_EQ(Recycled(trash), (std::vector<std::pair<std::string, std::string>>{
                                 {"the older a.dun", unix_folder_ + "a.dun"}}));
}

// The bin has taken the older file and the new one cannot take its name:
// the older one is back in place, a copy of it left in the bin.
TEST_F(Win32RecycleTest, AnOlderOutputComesBackWhenItsNameCannotBeTaken) {
  CreateDirectoryW(WidePath(dir_ / "share").c_str(), nullptr);
  UseTrashUnder("share");
  FaultInjectingFileSystem fs(fs_);
  FileCommands commands{fs, memo_, box_, animation_, trash_};
  fs.FailAt(FaultStep::kRename, 0, EIO);
  commands.Compress(dir_ / "a.txt");
  ASSERT_EQ(box_.shown.size(), 1u);
  EXPECT_EQ(box_.shown[0].text, kCompressFailedText);
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"a.dun", "a.txt", "share"}));
  EXPECT_EQ(dir_.Read("a.dun"), Bytes("the older a.dun"));
  EXPECT_EQ(Recycled(dir_ / "share\\Trash").size(), 1u);
}

// Where the shell would delete the older file for good, as on a drive
// without a Recycle Bin, it stays and the command fails.
TEST_F(Win32RecycleTest, AnOlderOutputStaysWhereNothingWouldBeRecycled) {
  UseTrashUnder("missing/share");
  commands_.Compress(dir_ / "a.txt");
  ASSERT_EQ(box_.shown.size(), 1u);
  EXPECT_EQ(box_.shown[0].text, kCompressFailedText);
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"a.dun", "a.txt"}));
  EXPECT_EQ(dir_.Read("a.dun"), Bytes("the older a.dun"));
}

}  // namespace
}  // namespace dunra
