// What every FileSystem does, whatever system it runs on: a typed test
// suite that each implementation's test instantiates over a real
// temporary folder.
#ifndef DUNRA_PLATFORM_TESTING_FILE_SYSTEM_CONTRACT_TEST_H_
#define DUNRA_PLATFORM_TESTING_FILE_SYSTEM_CONTRACT_TEST_H_

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_name.h"
#include "platform/file_system.h"
#include "platform/testing/temp_folder_test_util.h"

namespace dunra::file_system_testing {

// Turns a string into the byte vector that file reads return, so contents can be compared.
inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The errno of the FileError that call throws, or 0.
template <typename Call>
int ErrorOf(Call call) {
  // Exceptions of other types pass through. A call that returns normally yields 0, so 0 means
  // success.
  try {
    call();
  } catch (const FileError& e) {
    return e.error_number();
  }
  return 0;
}

// Each test gets a fresh temporary folder and a default-constructed file system. dir_ is declared
// first, so it is built before fs_ and removed after it.
template <typename Implementation>
class FileSystemContractTest : public ::testing::Test {
 protected:
  TempFolder dir_;
  Implementation fs_;
};

TYPED_TEST_SUITE_P(FileSystemContractTest);

TYPED_TEST_P(FileSystemContractTest, ReadsWholeFilesUpToTheLimit) {
  const TempFolder& dir = this->dir_;
  dir.Write("empty", "");
  dir.Write("four", "abcd");
  EXPECT_EQ(this->fs_.ReadFile(dir / "empty", 0), Bytes(""));
  EXPECT_EQ(this->fs_.ReadFile(dir / "four", 4), Bytes("abcd"));
  // The limit is inclusive: a 4-byte file reads with a limit of 4, but a limit of 3 fails with
  // EFBIG.
  EXPECT_EQ(ErrorOf([&] { this->fs_.ReadFile(dir / "four", 3); }), EFBIG);
}

TYPED_TEST_P(FileSystemContractTest, TempFilesAreNewAndUnique) {
  const TempFolder& dir = this->dir_;
  auto a = this->fs_.NewTempFile(dir.path());
  auto b = this->fs_.NewTempFile(dir.path());
  a->Append(Bytes("head"));
  // An empty append is allowed and changes nothing, as the read of "headtail" below checks.
  a->Append(Bytes(""));
  a->Append(Bytes("tail"));
  a->Sync();
  a->Close();
  b->Close();
  // A temporary file may have no name before it is closed.
  EXPECT_NE(a->path(), b->path());
  // rfind from position 0 checks that the path starts with the folder.
  EXPECT_EQ(a->path().rfind(dir.path(), 0), 0u);
  // What an interrupted write leaves is known by its name.
  EXPECT_TRUE(IsTempFileName(ExtractFileName(a->path()))) << a->path();
  EXPECT_EQ(this->fs_.ReadFile(a->path(), 100), Bytes("headtail"));
  // Appending after Close fails with EBADF.
  EXPECT_EQ(ErrorOf([&] { a->Append(Bytes("x")); }), EBADF);
  // The trailing slash makes the argument a folder path of the same form as dir.path().
  EXPECT_EQ(ErrorOf([&] { this->fs_.NewTempFile(dir / "missing/"); }), ENOENT);
}

TYPED_TEST_P(FileSystemContractTest, RenamesReplacingOrNot) {
  const TempFolder& dir = this->dir_;
  dir.Write("a", "new");
  dir.Write("b", "old");
  dir.Write("c", "other");
  // Renaming onto an existing name without replacing fails with EEXIST and leaves the target's
  // content as it was.
  EXPECT_EQ(ErrorOf([&] { this->fs_.RenameFileNoReplace(dir / "a", dir / "b"); }), EEXIST);
  EXPECT_EQ(dir.Read("b"), Bytes("old"));
  this->fs_.RenameFile(dir / "a", dir / "b");
  EXPECT_EQ(dir.Read("b"), Bytes("new"));
  this->fs_.RenameFileNoReplace(dir / "c", dir / "d");
  // Names is sorted, and "a" and "c" are gone after their renames.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"b", "d"}));
  EXPECT_EQ(ErrorOf([&] { this->fs_.RenameFile(dir / "x", dir / "y"); }), ENOENT);
}

TYPED_TEST_P(FileSystemContractTest, ReplacesInOneStepKeepingTheOlderFile) {
  const TempFolder& dir = this->dir_;
  dir.Write("a", "new");
  dir.Write("b", "old");
  const std::optional<std::string> kept = this->fs_.ReplaceKeepingOld(dir / "a", dir / "b");
  ASSERT_TRUE(kept.has_value());
  // The older file is kept in the same folder as the target, under a name the implementation
  // picks.
  EXPECT_EQ(kept->rfind(dir.path(), 0), 0u);
  EXPECT_EQ(dir.Read("b"), Bytes("new"));
  EXPECT_EQ(this->fs_.ReadFile(*kept, 100), Bytes("old"));
  this->fs_.RemoveFile(*kept);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"b"});
  // Nothing to keep: a plain rename.
  dir.Write("c", "other");
  // With no file at the target there is nothing to keep, so the result is nullopt.
  EXPECT_EQ(this->fs_.ReplaceKeepingOld(dir / "c", dir / "d"), std::nullopt);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"b", "d"}));
  // A missing source fails with ENOENT and leaves the target untouched.
  EXPECT_EQ(ErrorOf([&] { this->fs_.ReplaceKeepingOld(dir / "x", dir / "b"); }), ENOENT);
  EXPECT_EQ(dir.Read("b"), Bytes("new"));
}

TYPED_TEST_P(FileSystemContractTest, RemovesAndTellsWhatExists) {
  const TempFolder& dir = this->dir_;
  dir.Write("a", "x");
  EXPECT_TRUE(this->fs_.Exists(dir / "a"));
  EXPECT_FALSE(this->fs_.Exists(dir / "b"));
  this->fs_.RemoveFile(dir / "a");
  EXPECT_FALSE(this->fs_.Exists(dir / "a"));
  EXPECT_EQ(ErrorOf([&] { this->fs_.RemoveFile(dir / "a"); }), ENOENT);
  this->fs_.SyncFolder(dir.path());
  EXPECT_EQ(ErrorOf([&] { this->fs_.SyncFolder(dir / "missing/"); }), ENOENT);
}

// Each test must be listed here or the suite does not register it. An implementation's test then
// instantiates the suite for its own type.
REGISTER_TYPED_TEST_SUITE_P(FileSystemContractTest, ReadsWholeFilesUpToTheLimit,
                            TempFilesAreNewAndUnique, RenamesReplacingOrNot,
                            ReplacesInOneStepKeepingTheOlderFile, RemovesAndTellsWhatExists);

}  // namespace dunra::file_system_testing

#endif  // DUNRA_PLATFORM_TESTING_FILE_SYSTEM_CONTRACT_TEST_H_
