#include "platform/posix_trash.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fake_file_system.h"
#include "platform/posix_file_system.h"
#include "platform/temp_folder_test_util.h"

namespace dunra {
namespace {

class PosixTrashTest : public ::testing::Test {
 protected:
  TempFolder dir_;
  PosixFileSystem real_;
  FakeFileSystem fs_{real_};
  PosixTrash trash_{fs_, dir_ / "data/Trash"};
};

TEST_F(PosixTrashTest, TrashedFilesKeepTheirContentUnderUniqueNamesWithTheirNotes) {
  dir_.Write("report 100%.txt", "first");
  const TrashedFile first = trash_.MoveToTrash(dir_ / "report 100%.txt");
  dir_.Write("report 100%.txt", "second");
  const TrashedFile second = trash_.MoveToTrash(dir_ / "report 100%.txt");

  EXPECT_FALSE(real_.Exists(dir_ / "report 100%.txt"));
  EXPECT_EQ(first.trashed_path, dir_ / "data/Trash/files/report 100%.txt");
  EXPECT_EQ(second.trashed_path, dir_ / "data/Trash/files/report 100%.txt.2");
  EXPECT_EQ(ReadWholeFile(first.trashed_path), "first");
  EXPECT_EQ(ReadWholeFile(second.trashed_path), "second");
  const std::string note = ReadWholeFile(dir_ / "data/Trash/info/report 100%.txt.2.trashinfo");
  EXPECT_EQ(note.substr(0, note.find("DeletionDate=")),
            "[Trash Info]\nPath=" + TrashInfoPath(dir_ / "report 100%.txt") + "\n");
  EXPECT_NE(TrashInfoPath(dir_ / "report 100%.txt").find("/report%20100%25.txt"),
            std::string::npos);
  // 2026-12-12T16:59:10
  const std::string date = note.substr(note.find("DeletionDate=") + 13);
  EXPECT_EQ(date.size(), 20u) << date;
  EXPECT_EQ(date[10], 'T');

  trash_.Restore(first);
  EXPECT_EQ(ReadWholeFile(dir_ / "report 100%.txt"), "first");
  EXPECT_FALSE(real_.Exists(first.info_path));
}

TEST_F(PosixTrashTest, AFileThatCannotBeMovedStaysAndLeavesNoNote) {
  dir_.Write("a.txt", "kept");
  // The note takes its name without a rename; the file's rename fails.
  fs_.FailAt(FaultStep::kRename, 0, EXDEV);
  EXPECT_THROW(trash_.MoveToTrash(dir_ / "a.txt"), FileError);
  EXPECT_EQ(ReadWholeFile(dir_ / "a.txt"), "kept");
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "data/Trash/info"));
}

}  // namespace
}  // namespace dunra
