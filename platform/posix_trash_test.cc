#include "platform/posix_trash.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>

#include "platform/testing/fault_injecting_file_system.h"
#include "platform/posix_file_system.h"
#include "platform/posix_trash_notes.h"
#include "platform/testing/temp_folder_test_util.h"

namespace dunra {
namespace {

class PosixTrashTest : public ::testing::Test {
 protected:
  TempFolder dir_;
  PosixFileSystem real_;
  FaultInjectingFileSystem fs_{real_};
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

// The note is written, new, before the file moves: a crash in between
// leaves a note of a file that is not there, never a file no trash
// window shows. A name taken by a note or by a file is passed over, and
// a note of ours whose file could not take the name is removed.
TEST_F(PosixTrashTest, AFileIsTrashedUnderTheNameTheUserKnewAfterItsNote) {
  dir_.Write(".dunra-1234.tmp", "older");
  std::filesystem::create_directories(dir_ / "data/Trash/info");
  std::filesystem::create_directories(dir_ / "data/Trash/files");
  dir_.Write("data/Trash/info/a.dun.trashinfo", "a note without its file");
  dir_.Write("data/Trash/files/a.dun.2", "a file without its note");
  bool note_before_file = false;
  fs_.BeforeNextRename(
      [&] { note_before_file = real_.Exists(dir_ / "data/Trash/info/a.dun.2.trashinfo"); });
  const TrashedFile trashed = trash_.MoveToTrashAs(dir_ / ".dunra-1234.tmp", dir_ / "a.dun");
  EXPECT_TRUE(note_before_file);
  EXPECT_FALSE(real_.Exists(dir_ / "data/Trash/info/a.dun.2.trashinfo"));
  EXPECT_EQ(ReadWholeFile(dir_ / "data/Trash/files/a.dun.2"), "a file without its note");
  EXPECT_EQ(trashed.trashed_path, dir_ / "data/Trash/files/a.dun.3");
  EXPECT_EQ(ReadWholeFile(trashed.trashed_path), "older");
  const std::string note = ReadWholeFile(trashed.info_path);
  EXPECT_EQ(note.substr(0, note.find("DeletionDate=")),
            "[Trash Info]\nPath=" + TrashInfoPath(dir_ / "a.dun") + "\n");
  EXPECT_EQ(ReadWholeFile(dir_ / "data/Trash/info/a.dun.trashinfo"), "a note without its file");
  EXPECT_FALSE(real_.Exists(dir_ / ".dunra-1234.tmp"));
}

// Once the trash's folders exist, one call each finds them: every step
// of a trash move is a point where a crash leaves the file half-way.
TEST_F(PosixTrashTest, AnExistingTrashIsFoundWithOneCallPerFolder) {
  dir_.Write("a.txt", "first");
  trash_.MoveToTrash(dir_ / "a.txt");
  dir_.Write("a.txt", "second");
  const int calls = fs_.calls(FaultStep::kMakeFolder);
  trash_.MoveToTrash(dir_ / "a.txt");
  EXPECT_EQ(fs_.calls(FaultStep::kMakeFolder) - calls, 2);
}

// A note that cannot be written sends the file back where it was.
TEST_F(PosixTrashTest, AFileWhoseNoteCannotBeWrittenGoesBack) {
  dir_.Write("a.txt", "kept");
  fs_.FailAt(FaultStep::kWrite, 0, ENOSPC);
  EXPECT_THROW(trash_.MoveToTrash(dir_ / "a.txt"), FileError);
  EXPECT_EQ(ReadWholeFile(dir_ / "a.txt"), "kept");
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "data/Trash/info"));
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "data/Trash/files"));
}

// A file seen as on another file system whose top folder is top.
class OtherFileSystemTrash : public PosixTrash {
 public:
  OtherFileSystemTrash(FileSystem& fs, std::string home_trash, std::string top)
      : PosixTrash(fs, std::move(home_trash)), top_(std::move(top)) {}

 protected:
  std::optional<std::string> OtherFileSystemTop(const std::string&) override { return top_; }

 private:
  std::string top_;
};

// Sets a file's (or a link's own) modification time to age seconds ago.
void MakeOld(const std::string& path, std::time_t age) {
  const timespec times[2] = {{std::time(nullptr) - age, 0}, {std::time(nullptr) - age, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// A crash between a note and its file leaves the note alone in info/;
// the next trashing into that trash removes it once it is old enough
// that no other program can still be moving its file in. Nothing else
// in the trash is touched, and no link is followed.
TEST_F(PosixTrashTest, TrashingRemovesOnlyOldNotesWhoseFileNeverArrived) {
  const std::time_t old = kAbandonedNoteAge + 60;
  enum class File { kNone, kPlain, kDanglingLink, kFolder };
  struct Note {
    std::string name;  // in info/
    File file;         // at files/<name without .trashinfo>
    std::time_t age;
    bool note_is_link;
    bool removed;
  };
  const Note notes[] = {
      {"gone.trashinfo", File::kNone, old, false, true},
      {"gone 100%.txt.2.trashinfo", File::kNone, old, false, true},
      {"young.trashinfo", File::kNone, 10 * 60, false, false},
      {"here.trashinfo", File::kPlain, old, false, false},
      {"dangling.trashinfo", File::kDanglingLink, old, false, false},
      {"folder.trashinfo", File::kFolder, old, false, false},
      {"no-note", File::kNone, old, false, false},
      {"linked.trashinfo", File::kNone, old, true, false},
  };
  struct Layout {
    const char* name;
    std::string trash;  // below dir_
    bool on_other_file_system;
    bool info_is_link;  // to elsewhere/, which must stay as it was
  };
  const Layout layouts[] = {
      {"home trash", "data/Trash", false, false},
      {"another file system's trash", "mnt/.Trash-" + std::to_string(::getuid()), true, false},
      {"info/ a link", "data/Trash", false, true},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    for (const char* folder : {"data", "mnt", "elsewhere"}) {
      std::filesystem::remove_all(dir_ / folder);
    }
    const std::string trash = dir_ / layout.trash;
    std::filesystem::create_directories(trash + "/files");
    std::filesystem::create_directories(dir_ / "elsewhere");
    if (layout.info_is_link) {
      std::filesystem::create_directory_symlink(dir_ / "elsewhere", trash + "/info");
    } else {
      std::filesystem::create_directories(trash + "/info");
    }
    for (const Note& note : notes) {
      const std::string info = trash + "/info/" + note.name;
      if (note.note_is_link) {
        WriteWholeFile(dir_ / "elsewhere/target", "not a note");
        std::filesystem::create_symlink(dir_ / "elsewhere/target", info);
      } else {
        WriteWholeFile(info, "[Trash Info]\n");
      }
      MakeOld(info, note.age);
      const std::string file = trash + "/files/" + note.name.substr(0, note.name.rfind('.'));
      if (note.file == File::kPlain) WriteWholeFile(file, "trashed");
      if (note.file == File::kDanglingLink) std::filesystem::create_symlink(dir_ / "nowhere", file);
      if (note.file == File::kFolder) std::filesystem::create_directory(file);
    }
    WriteWholeFile(trash + "/files/a file without its note", "kept");
    std::filesystem::create_directories(dir_ / "mnt/sub");
    dir_.Write("mnt/sub/a.txt", "trashed now");
    OtherFileSystemTrash other(fs_, dir_ / "data/Trash", dir_ / "mnt");
    PosixTrash& trash_used = layout.on_other_file_system ? other : trash_;

    const TrashedFile trashed = trash_used.MoveToTrash(dir_ / "mnt/sub/a.txt");
    EXPECT_EQ(trashed.trashed_path, trash + "/files/a.txt");
    EXPECT_TRUE(std::filesystem::exists(trashed.info_path));
    for (const Note& note : notes) {
      EXPECT_EQ(std::filesystem::is_symlink(trash + "/info/" + note.name) ||
                    std::filesystem::exists(trash + "/info/" + note.name),
                !(note.removed && !layout.info_is_link))
          << note.name;
    }
    EXPECT_EQ(ReadWholeFile(dir_ / "elsewhere/target"), "not a note");
    EXPECT_EQ(ReadWholeFile(trash + "/files/a file without its note"), "kept");
    EXPECT_EQ(ReadWholeFile(trash + "/files/here"), "trashed");
    EXPECT_TRUE(std::filesystem::is_symlink(trash + "/files/dangling"));
    EXPECT_TRUE(std::filesystem::is_directory(trash + "/files/folder"));
  }
}

// Another file system's trash: an administrator's sticky .Trash/$uid, else
// the user's .Trash-$uid, else the home trash by a copy.
TEST_F(PosixTrashTest, AFileOfAnotherFileSystemGoesToTheFirstTrashThatTakesIt) {
  const std::string uid = std::to_string(::getuid());
  struct Case {
    const char* name;
    std::function<void(const std::string& top)> prepare;
    std::string trash;  // below dir_
    bool noted_from_top;
  };
  const Case cases[] = {
      {"shared sticky .Trash",
       [](const std::string& top) {
         std::filesystem::create_directory(top + "/.Trash");
         ::chmod((top + "/.Trash").c_str(), 01777);
       },
       "mnt/.Trash/" + uid, true},
      {".Trash without the sticky bit",
       [](const std::string& top) {
         std::filesystem::create_directory(top + "/.Trash");
         ::chmod((top + "/.Trash").c_str(), 0777);
       },
       "mnt/.Trash-" + uid, true},
      {"no .Trash", [](const std::string&) {}, "mnt/.Trash-" + uid, true},
      {"neither can be made",
       [&](const std::string& top) { WriteWholeFile(top + "/.Trash-" + uid, "in the way"); },
       "data/Trash", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_ / "mnt");
    std::filesystem::remove_all(dir_ / "data");
    std::filesystem::create_directories(dir_ / "mnt/sub");
    c.prepare(dir_ / "mnt");
    dir_.Write("mnt/sub/a.txt", "older");
    ::chmod((dir_ / "mnt/sub/a.txt").c_str(), 0640);
    OtherFileSystemTrash trash(fs_, dir_ / "data/Trash", dir_ / "mnt");

    const TrashedFile trashed = trash.MoveToTrash(dir_ / "mnt/sub/a.txt");
    EXPECT_EQ(trashed.trashed_path, dir_ / (c.trash + "/files/a.txt"));
    EXPECT_EQ(ReadWholeFile(trashed.trashed_path), "older");
    EXPECT_EQ(std::filesystem::status(trashed.trashed_path).permissions(),
              std::filesystem::perms(0640));
    EXPECT_FALSE(real_.Exists(dir_ / "mnt/sub/a.txt"));
    const std::string note = ReadWholeFile(trashed.info_path);
    EXPECT_NE(
        note.find("\nPath=" +
                  TrashInfoPath(c.noted_from_top ? "sub/a.txt" : dir_ / "mnt/sub/a.txt") + "\n"),
        std::string::npos)
        << note;

    trash.Restore(trashed);
    EXPECT_EQ(ReadWholeFile(dir_ / "mnt/sub/a.txt"), "older");
  }
}

}  // namespace
}  // namespace dunra
