/*
 * Tests Win32FileSystem against Windows itself. The shared contract suite is run first; the tests
 * after it cover what only this platform shows: which errno each refused path gives, reads of
 * files another process holds open, reads that see a file change under them, non-ASCII names and
 * paths longer than MAX_PATH, the access and identity reported for a read, lookups of links and
 * devices, reuse of read storage, output attributes, temporary files, folders and final paths.
 * Each test gets a fresh TempFolder and Win32FileSystem from the fixture, and builds or changes
 * files with raw wide-character calls so that the file system's own code is checked from outside.
 */
#include "platform/win32_file_system.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "platform/testing/file_system_contract_test.h"
#include "platform/safe_write.h"
#include "platform/testing/temp_folder_test_util.h"
#include "platform/win32_handle_io.h"
#include "platform/win32_text.h"

namespace dunra {
namespace file_system_testing {
// Runs every test of the shared FileSystemContractTest suite on Win32FileSystem under the prefix
// Win32.
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FileSystemContractTest, Win32FileSystem);
}  // namespace file_system_testing

namespace {

using file_system_testing::Bytes;
using file_system_testing::ErrorOf;

// The names in a folder as the system lists them, "." and ".." left out.
std::vector<std::wstring> WideNames(const std::string& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  // folder must end in its delimiter, since the pattern is made by appending "*" to it.
  const HANDLE search = FindFirstFileW(WidePath(folder + "*").c_str(), &found);
  // A folder that cannot be searched gives an empty list rather than an error.
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// Each test gets its own folder, so names may repeat across tests.
class Win32FileSystemTest : public ::testing::Test {
 protected:
  TempFolder dir_;
  Win32FileSystem fs_;
};

// The file is one byte over the limit: 4 bytes against 3, so EFBIG is expected along with a
// message naming the limit.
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
  // A missing parent folder gives ENOENT just as a missing file does, and a path that is no valid
  // UTF-8 gives EINVAL before anything is opened.
  const Case cases[] = {
      {dir_ / "missing.txt", ENOENT}, {dir_ / "missing\\x.txt", ENOENT},
      {dir_ / "folder.txt", EISDIR},  {"NUL", EINVAL},  // a device opens like a file
      {dir_ / "bad\xff.txt", EINVAL},                   // no UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ErrorOf([&] { fs_.ReadFile(c.path, 1 << 20); }), c.error_number);
  }
}

// win32_file_holder, beside this program, holding a file open with the
// given access and sharing until it is destroyed.
class Holder {
 public:
  Holder(const std::string& access, const std::string& share, const std::string& path) {
    // The third field is TRUE, so both pipes are made inheritable and the child can take its ends
    // as its standard handles.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    // input_ is the write end of the child's standard input, and output_ is the read end of its
    // standard output.
    if (!CreatePipe(&input, &input_, &inherited, 0) ||
        !CreatePipe(&output_, &output, &inherited, 0)) {
      return;
    }
    // The parent's own ends must not pass to the child. If the child held input_ itself, closing
    // it here would never end the child's input.
    SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
    wchar_t self[MAX_PATH];
    // GetModuleFileNameW returns the length it wrote, so the string holds just this test program's
    // path.
    std::wstring program(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
    // The helper is found in the same folder as this program by replacing everything after the
    // last backslash.
    program = program.substr(0, program.rfind(L'\\') + 1) + L"win32_file_holder.exe";
    // The program path and the file path are quoted so that spaces in them survive the command
    // line.
    std::wstring command = L"\"" + program + L"\" " + Wide(access) + L" " + Wide(share) + L" \"" +
                           WidePath(path) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                              &startup, &process_);
    // The parent closes the child's pipe ends, so a read of output_ ends once the child exits
    // instead of blocking.
    CloseHandle(input);
    CloseHandle(output);
    // Its first line says whether it holds the file; it ends at once if not.
    char text[64];
    DWORD got = 0;
    // Reads until the first line is complete, the pipe ends or a read fails. A helper that failed
    // to start leaves line_ empty.
    while (started_ && line_.find('\n') == std::string::npos &&
           ReadFile(output_, text, sizeof text, &got, nullptr) && got != 0) {
      line_.append(text, got);
    }
  }
  ~Holder() {
    // Closing the write end of the child's input is what tells it to let go of the file; the wait
    // that follows is capped at 60 seconds.
    CloseHandle(input_);
    if (started_) {
      WaitForSingleObject(process_.hProcess, 60'000);
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
    CloseHandle(output_);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  // "held", or why not.
  const std::string& line() const { return line_; }

 private:
  HANDLE input_ = nullptr;
  HANDLE output_ = nullptr;
  bool started_ = false;
  PROCESS_INFORMATION process_{};
  std::string line_;
};

// A source another program holds open is read whatever that program may
// do with it, unless it shares no reading.
TEST_F(Win32FileSystemTest, ReadsAFileAnotherProgramHoldsOpen) {
  dir_.Write("held.txt", "content");
  // access and share are passed as they stand to the helper; "-" shares nothing with other
  // openers.
  const struct {
    const char* access;
    const char* share;
    int error_number;  // 0: read
  } cases[] = {
      {"write", "r", 0},                              // a log writer
      {"readwrite", "rw", 0},                         // an editor
      {"delete", "rwd", 0},                           // one that may rename or remove it
      {"read", "r", 0},       {"write", "-", EBUSY},  // one that shares nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.access) + " sharing " + c.share);
    Holder holder(c.access, c.share, dir_ / "held.txt");
    // Stops this test if the helper could not take the file, since the read that follows would
    // then prove nothing.
    ASSERT_TRUE(holder.line().starts_with("held")) << holder.line();
    if (c.error_number == 0) {
      EXPECT_EQ(fs_.ReadFile(dir_ / "held.txt", 100), Bytes("content"));
    } else {
      EXPECT_EQ(ErrorOf([&] { fs_.ReadFile(dir_ / "held.txt", 100); }), c.error_number);
    }
  }
}

// What another program writes between the look at a file and the end of
// its read makes the read fail rather than return torn content.
TEST_F(Win32FileSystemTest, RefusesAFileThatChangesWhileItIsRead) {
  // Writes text at an absolute offset, growing the file when that offset is at or past its end.
  const auto write_at = [](HANDLE file, LONG offset, const char* text) {
    SetFilePointer(file, offset, nullptr, FILE_BEGIN);
    DWORD put = 0;
    WriteFile(file, text, DWORD(std::strlen(text)), &put, nullptr);
  };
  const struct {
    const char* change;
    std::function<void(HANDLE, const FileStamp&)> make;
  } cases[] = {
      {"none", [](HANDLE, const FileStamp&) {}},
      {"grown", [&](HANDLE file, const FileStamp&) { write_at(file, 7, " and more"); }},
      {"shrunk",
       [](HANDLE file, const FileStamp&) {
         // Truncates the file to its first 3 bytes.
         SetFilePointer(file, 3, nullptr, FILE_BEGIN);
         SetEndOfFile(file);
       }},
      {"rewritten in place",
       [&](HANDLE file, const FileStamp&) {
         // Keeps the length at 7, so only the time can show that the file changed.
         write_at(file, 0, "CONTENT");
         // Later than before, whatever the clock's resolution.
         FILETIME time;
         GetFileTime(file, nullptr, nullptr, &time);
         // 10,000,000 ticks of 100 ns is one second, which is more than any timestamp resolution.
         const uint64_t later =
             ((uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime) + 10'000'000;
         time = {DWORD(later), DWORD(later >> 32)};
         SetFileTime(file, nullptr, nullptr, &time);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    dir_.Write("f.txt", "content");
    const std::wstring path = WidePath(dir_ / "f.txt");
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // Both handles share everything, so the writer can open and change the file while the reader
    // stays open on it.
    const HANDLE reader =
        CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE writer =
        CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    // The stamp is taken before the change, as a read would take it before its bytes.
    const FileStamp stamp = StampOf(reader, "f.txt");
    c.make(writer, stamp);
    // The writer is closed before the read, so its changes are in the file when the reader sees
    // it.
    CloseHandle(writer);
    uint8_t data[32];
    std::string error;
    try {
      // ReadUnchanged asks for one byte more than the stamped length: the grown file gives 8 bytes
      // and the shrunk one 3, both unequal to 7. The rewritten file gives 7, so only its later
      // write time can refuse it.
      ReadUnchanged(reader, "f.txt", stamp, data);
    } catch (const FileError& e) {
      error = e.what();
      EXPECT_EQ(e.error_number(), EIO);
    }
    CloseHandle(reader);
    EXPECT_EQ(error, c.change == std::string("none") ? "" : "file changed while being read");
  }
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
    // The name is checked as the system lists it in wide characters, which shows that the UTF-8
    // name was converted and not stored as raw bytes.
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
  ASSERT_TRUE(
      CreateHardLinkW(WidePath(dir_ / "hard").c_str(), WidePath(dir_ / "a").c_str(), nullptr));
  const FileContent a = fs_.ReadFileContent(dir_ / "a", 10);
  const FileContent ro = fs_.ReadFileContent(dir_ / "ro", 10);
  // Cleared once the read is done, so no read-only file is left in the folder; the access reported
  // before this is the one tested.
  SetFileAttributesW(WidePath(dir_ / "ro").c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(a.access && ro.access);
  EXPECT_EQ(a.access->permissions, 0666u);
  EXPECT_EQ(ro.access->permissions, 0444u);
  EXPECT_FALSE(a.access->owner.has_value());
  ASSERT_TRUE(a.identity.has_value());
  EXPECT_NE(a.identity, ro.identity);
  // A hard link is the same file, so it has the same volume serial number and file index.
  EXPECT_EQ(fs_.LookUp(dir_ / "hard").identity, a.identity);
  EXPECT_EQ(fs_.LookUp(dir_ / "A").identity, a.identity);  // any letter case
  EXPECT_FALSE(fs_.Exists(dir_ / "bad\xff"));              // no UTF-8, so no such file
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
  // Making a symbolic link can need a privilege or developer mode, so the link checks are skipped
  // where that fails.
  if (!CreateSymbolicLinkW(WidePath(dir_ / "link").c_str(), L"file", 0) ||
      !fs_.Exists(dir_ / "link")) {
    GTEST_SKIP() << "no symbolic links here (error " << GetLastError() << ")";
  }
  EXPECT_EQ(fs_.LookUp(dir_ / "link").kind, FileEntry::Kind::kSymlink);
  // The link's identity is that of the file it names, read through it, while its kind stays
  // kSymlink.
  EXPECT_EQ(fs_.LookUp(dir_ / "link").identity, file.identity);
}

TEST_F(Win32FileSystemTest, ReadsIntoStorageKeptForTheNextFile) {
  dir_.Write("long", "0123456789");
  dir_.Write("short", "abc");
  FileContent file;
  fs_.ReadFileInto(dir_ / "long", 100, file);
  // The second file is shorter than the first, so the storage already reserved is expected to be
  // reused at the same address.
  const uint8_t* const first = file.bytes.data();
  fs_.ReadFileInto(dir_ / "short", 100, file);
  EXPECT_EQ(file.bytes.data(), first);
  EXPECT_EQ(std::vector<uint8_t>(file.bytes.begin(), file.bytes.end()), Bytes("abc"));
  // A refused read leaves no bytes of the one before.
  EXPECT_EQ(ErrorOf([&] { fs_.ReadFileInto(dir_ / "long", 3, file); }), EFBIG);
  EXPECT_TRUE(file.bytes.empty());
}

// An output takes its source's read-only bit and time, and is written
// over again like any other file, as on POSIX systems.
TEST_F(Win32FileSystemTest, OutputsTakeTheSourcesAccessAndTime) {
  dir_.Write("source", "x");
  ASSERT_TRUE(SetFileAttributesW(WidePath(dir_ / "source").c_str(), FILE_ATTRIBUTE_READONLY));
  const FileContent source = fs_.ReadFileContent(dir_ / "source", 10);
  ASSERT_TRUE(source.modified.has_value());
  const FileTime old_time{946684800, 123456700};  // 2000-01-01, in 100 ns steps
  for (const Durability durability : {Durability::kSyncNow, Durability::kSyncLater}) {
    // Two rounds per durability, so the second one writes over an output that already exists and
    // is read-only.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      WriteFileSafely(fs_, dir_ / "out", {Bytes("out"), Bytes("put")},
                      {.durability = durability, .access = source.access, .modified = old_time});
      const FileContent out = fs_.ReadFileContent(dir_ / "out", 10);
      EXPECT_EQ(std::vector<uint8_t>(out.bytes.begin(), out.bytes.end()), Bytes("output"));
      EXPECT_EQ(out.access->permissions, 0444u);
      EXPECT_EQ(out.modified, old_time);
      // ModificationTime reports nanoseconds since the epoch, the seconds and nanoseconds of
      // FileTime combined.
      EXPECT_EQ(fs_.ModificationTime(dir_ / "out"),
                old_time.seconds * 1'000'000'000 + old_time.nanoseconds);
    }
  }
  // Settles the files left to kSyncLater before anything is removed.
  fs_.SyncDeferred();
  fs_.RemoveFile(dir_ / "out");
  fs_.RemoveFile(dir_ / "source");
  // Empty, so no temporary file from either durability was left behind.
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{});
  EXPECT_EQ(fs_.ModificationTime(dir_ / "out"), std::nullopt);
}

TEST_F(Win32FileSystemTest, AFailedWriteLeavesNoTemporaryFile) {
  auto file = fs_.NewTempFile(dir_.path());
  EXPECT_FALSE(file->Unnamed());
  // Mode 0444 makes the file read-only, the bit that would otherwise keep a plain delete from
  // removing it.
  file->SetAccess(FileAccess{0444, std::nullopt, std::nullopt});
  file->Append(Bytes("x"));
  file->Close();
  fs_.RemoveFile(file->path());  // read-only, and still removed
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{});
}

TEST_F(Win32FileSystemTest, MakesFolders) {
  // Gives true when the folder is made and false when it is already there; a missing parent is
  // thrown as ENOENT.
  EXPECT_TRUE(fs_.MakeFolder(dir_ / "f", 0700));
  EXPECT_FALSE(fs_.MakeFolder(dir_ / "f", 0700));
  EXPECT_EQ(fs_.LookUp(dir_ / "f").kind, FileEntry::Kind::kOther);
  EXPECT_EQ(ErrorOf([&] { fs_.MakeFolder(dir_ / "missing\\f", 0700); }), ENOENT);
}

TEST_F(Win32FileSystemTest, FollowsALinkToItsFinalTarget) {
  dir_.Write("file", "x");
  EXPECT_EQ(fs_.FinalPath(dir_ / "file"), dir_ / "file");
  // A name that does not exist comes back as it was given.
  EXPECT_EQ(fs_.FinalPath(dir_ / "missing"), dir_ / "missing");
  if (!CreateSymbolicLinkW(WidePath(dir_ / "link").c_str(), WidePath(dir_ / "file").c_str(), 0) ||
      !fs_.Exists(dir_ / "link")) {
    GTEST_SKIP() << "no symbolic links here (error " << GetLastError() << ")";
  }
  const std::string target = fs_.FinalPath(dir_ / "link");
  // The final path is compared by the identity of what it names, not by its text.
  EXPECT_EQ(fs_.LookUp(target).identity, fs_.LookUp(dir_ / "file").identity);
  EXPECT_EQ(fs_.LookUp(target).kind, FileEntry::Kind::kRegular);
}

}  // namespace
}  // namespace dunra
