/*
 * Checks WriteFileSafely on the real file system through a fault injector. Each test arms a
 * failure at one step (create, write, short write, sync, close, rename, remove), writes "out" in a
 * fresh temporary folder, and then checks the error number returned, the names left in the folder
 * and their content. Counting the calls to each step shows which steps a write actually takes.
 * Setup and checks go through real_, which no fault reaches.
 */
#include "platform/safe_write.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/fault_injecting_file_system.h"
#include "platform/testing/temp_folder_test_util.h"
#ifdef _WIN32
#include "platform/win32_file_system.h"
#else
#include "platform/posix_file_system.h"
#endif

namespace dunra {
namespace {

// Copies the characters without a terminating zero, so the expected content is exactly the
// string's bytes.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

class SafeWriteTest : public ::testing::Test {
 protected:
  // Writes "head" + "tail" to out; returns the errno it failed with, or 0.
  int WriteOut(ExistingFile existing = ExistingFile::kReplace,
               Durability durability = Durability::kSyncNow) {
    // Two pieces make "headtail" only if both are written, in order, into one file.
    const std::vector<uint8_t> head = Bytes("head"), tail = Bytes("tail");
    try {
      SafeWriteOptions options;
      options.existing = existing;
      options.durability = durability;
      WriteFileSafely(fs_, dir_ / "out", {head, tail}, options);
    } catch (const FileError& e) {
      // Only a FileError is turned into its error number; any other exception fails the test.
      return e.error_number();
    }
    return 0;
  }

  TempFolder dir_;
#ifdef _WIN32
  Win32FileSystem real_;
#else
  PosixFileSystem real_;
#endif
  // Declared after real_ because members are built in declaration order, and this wraps real_.
  FaultInjectingFileSystem fs_{real_};
};

TEST_F(SafeWriteTest, WritesANewFileAndReplacesAnOlderOne) {
  EXPECT_EQ(WriteOut(), 0);
  EXPECT_EQ(dir_.Read("out"), Bytes("headtail"));
  // The older content is longer, so reading exactly "headtail" shows it was replaced whole.
  dir_.Write("out", "an older and longer content");
  EXPECT_EQ(WriteOut(), 0);
  EXPECT_EQ(dir_.Read("out"), Bytes("headtail"));
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"out"});
}

TEST_F(SafeWriteTest, KeepsAnOlderFileWhenAskedTo) {
  dir_.Write("out", "older");
  EXPECT_EQ(WriteOut(ExistingFile::kKeep), EEXIST);
  EXPECT_EQ(dir_.Read("out"), Bytes("older"));
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"out"});
  // Once the older file is gone, the same kKeep write succeeds.
  real_.RemoveFile(dir_ / "out");
  EXPECT_EQ(WriteOut(ExistingFile::kKeep), 0);
  EXPECT_EQ(dir_.Read("out"), Bytes("headtail"));
}

TEST_F(SafeWriteTest, AnyFailedStepLeavesTheOlderFileAndNoTemporaryFile) {
  struct Case {
    FaultStep step;
    int error_number;
  };
  const Case cases[] = {
      {FaultStep::kCreate, EACCES},     {FaultStep::kWrite, ENOSPC},
      {FaultStep::kShortWrite, ENOSPC},  // half of the gathered pieces
      {FaultStep::kSync, EIO},          {FaultStep::kClose, EIO},
      {FaultStep::kRename, EBUSY},
  };
  for (const Case& c : cases) {
    for (ExistingFile existing : {ExistingFile::kReplace, ExistingFile::kKeep}) {
      for (Durability durability : {Durability::kSyncNow, Durability::kSyncLater}) {
        SCOPED_TRACE(std::string(FaultStepName(c.step)) +
                     (existing == ExistingFile::kKeep ? ", keep" : ", replace") +
                     (durability == Durability::kSyncLater ? ", sync later" : ""));
        // Each round starts from an older "out" made through real_; for kKeep it is removed again,
        // so that write makes a new file.
        dir_.Write("older", "older content");
        real_.RenameFile(dir_ / "older", dir_ / "out");
        if (existing == ExistingFile::kKeep) real_.RemoveFile(dir_ / "out");
        fs_.FailAt(c.step, 0, c.error_number);
        const int calls_before = fs_.calls(c.step);
        const int error_number = WriteOut(existing, durability);
        // An armed step that was never called means the fault never fired. That is expected only
        // for a new file whose name needs no rename, or whose flush is left to SyncDeferred under
        // kSyncLater.
        if (fs_.calls(c.step) == calls_before) {
          // A new file is neither flushed before SyncDeferred nor renamed.
          EXPECT_EQ(error_number, 0);
          EXPECT_TRUE(existing == ExistingFile::kKeep &&
                      (c.step == FaultStep::kRename ||
                       (c.step == FaultStep::kSync && durability == Durability::kSyncLater)));
          // The unfired fault is cleared so that it cannot hit the next round.
          fs_.ClearFaults();
          real_.RemoveFile(dir_ / "out");
          continue;
        }
        EXPECT_EQ(error_number, c.error_number);
        if (existing == ExistingFile::kReplace) {
          EXPECT_EQ(dir_.Read("out"), Bytes("older content"));
          EXPECT_EQ(dir_.Names(), std::vector<std::string>{"out"});
        } else {
          // With kKeep there was no older file, so an empty folder shows the temporary file was
          // removed.
          EXPECT_EQ(dir_.Names(), std::vector<std::string>{});
        }
      }
    }
  }
  // Flushes what the kSyncLater writes left to the deferred sync.
  fs_.SyncDeferred();
}

// A failure names the file the caller asked for, never a temporary name
// (which an unnamed file does not even have).
TEST_F(SafeWriteTest, AFailureNamesTheFileAskedFor) {
  const FaultStep steps[] = {FaultStep::kCreate, FaultStep::kWrite, FaultStep::kShortWrite,
                             FaultStep::kSync,   FaultStep::kClose, FaultStep::kRename};
#ifdef _WIN32
  FaultInjectingFileSystem* const file_systems[] = {&fs_};
#else
  // Here temporary files always have a path, so a failure that names that path must still be
  // reported under "out".
  PosixFileSystem named_only(TempFiles::kNamedOnly);
  FaultInjectingFileSystem named(named_only);
  FaultInjectingFileSystem* const file_systems[] = {&fs_, &named};
#endif
  for (FaultInjectingFileSystem* fs : file_systems) {
    for (const FaultStep step : steps) {
      SCOPED_TRACE(std::string(FaultStepName(step)) + (fs == &fs_ ? "" : ", named temporary file"));
      // An older "out" each time means the write goes through the rename path.
      dir_.Write("out", "older");
      fs->FailAt(step, 0, EIO);
      try {
        WriteFileSafely(*fs, dir_ / "out", {Bytes("new")});
        ADD_FAILURE() << "no failure";
      } catch (const FileError& e) {
        EXPECT_EQ(e.path(), dir_ / "out");
        EXPECT_EQ(e.error_number(), EIO);
      }
      fs->ClearFaults();
      // Whatever step failed, no temporary file is left beside "out".
      EXPECT_EQ(dir_.Names(), std::vector<std::string>{"out"});
    }
  }
}

// A new file takes its name straight from the unnamed file and is flushed
// only by SyncDeferred; one that replaces an older file is flushed before
// the rename either way.
TEST_F(SafeWriteTest, FlushesBeforeReplacingAndLeavesNewFilesToTheDeferredSync) {
  struct Case {
    bool older_file;
    Durability durability;
    int syncs, renames;
  };
#ifdef _WIN32
  // No unnamed files: each is flushed, then renamed into place.
  const Case cases[] = {
      {false, Durability::kSyncNow, 1, 1},
      {true, Durability::kSyncNow, 1, 1},
      {false, Durability::kSyncLater, 1, 1},
      {true, Durability::kSyncLater, 1, 1},
  };
#else
  // On POSIX, a new file is named straight from the unnamed file, with no rename. Under kSyncLater
  // it is not flushed either, so both counts are 0.
  const Case cases[] = {
      {false, Durability::kSyncNow, 1, 0},
      {true, Durability::kSyncNow, 1, 1},
      {false, Durability::kSyncLater, 0, 0},
      {true, Durability::kSyncLater, 1, 1},
  };
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.older_file) + " " +
                 std::to_string(c.durability == Durability::kSyncLater));
    if (c.older_file) dir_.Write("out", "older");
    // A fresh wrapper per case, so its call counts cover this write alone.
    FaultInjectingFileSystem fs(real_);
    const std::vector<uint8_t> content = Bytes("new");
    SafeWriteOptions options;
    options.durability = c.durability;
    WriteFileSafely(fs, dir_ / "out", {content}, options);
    EXPECT_EQ(fs.calls(FaultStep::kSync), c.syncs);
    EXPECT_EQ(fs.calls(FaultStep::kRename), c.renames);
    EXPECT_EQ(dir_.Read("out"), content);
    EXPECT_EQ(dir_.Names(), std::vector<std::string>{"out"});
    // The deferred flush is done and "out" removed before the next case, which may expect no older
    // file.
    fs.SyncDeferred();
    real_.RemoveFile(dir_ / "out");
  }
}

#ifndef _WIN32
// Windows: Win32FileSystemTest.OutputsTakeTheSourcesAccessAndTime.
TEST_F(SafeWriteTest, GivesTheFileTheSourcesAccessAndTime) {
  // With a 077 mask a new file would lose its group and other bits, so 0755 and 0640 surviving
  // shows the bits are set by the write itself.
  const mode_t old_mask = ::umask(077);
  const std::vector<uint8_t> content = Bytes("content");
  const FileTime modified = {1'000'000'000, 123'456'789};
  // 0400 has no write bit, yet the write succeeds, because the mode is set before the content is
  // written.
  for (const uint32_t permissions : {0755u, 0640u, 0400u}) {
    SCOPED_TRACE(permissions);
    SafeWriteOptions options;
    options.access = FileAccess{permissions, ::geteuid(), ::getegid()};
    options.modified = modified;
    WriteFileSafely(fs_, dir_ / "out", {content}, options);
    struct stat st;
    ASSERT_EQ(::stat((dir_ / "out").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, permissions);
    EXPECT_EQ((FileTime{st.st_mtim.tv_sec, st.st_mtim.tv_nsec}), modified);
  }
  ::umask(old_mask);
}
#endif

TEST_F(SafeWriteTest, ReportsTheFirstFailureWhenCleaningUpFailsToo) {
  // A rename fails once the temporary file has a name to remove; only an
  // older file is renamed over.
  dir_.Write("out", "older");
  // Both the rename and the cleanup remove fail; the rename's EBUSY must be reported, not the
  // remove's.
  fs_.FailAt(FaultStep::kRename);
  fs_.FailAt(FaultStep::kRemove);
  EXPECT_EQ(WriteOut(), EBUSY);
  // The cleanup is tried once, even though it fails.
  EXPECT_EQ(fs_.calls(FaultStep::kRemove), 1);
}

TEST_F(SafeWriteTest, WritesIntoTheCurrentFolderForABareName) {
  const std::filesystem::path cwd = std::filesystem::current_path();
  // "bare.txt" has no folder, so the temporary file and the result must both land in the current
  // folder, which is switched to dir_ here.
  std::filesystem::current_path(dir_.path());
  const std::vector<uint8_t> content = Bytes("bare");
  WriteFileSafely(fs_, "bare.txt", {content});
  // The current folder is restored before any check, so that a failing check cannot leave it
  // changed for later tests.
  std::filesystem::current_path(cwd);
  EXPECT_EQ(dir_.Read("bare.txt"), content);
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"bare.txt"});
}

}  // namespace
}  // namespace dunra
