/*
 * Runs FileCommands over a real temporary folder through a fault-injecting file system, with fakes
 * for the memo, the box and the trash. Before each command the memo holds a previous report and
 * the counters hold kBefore. A success is therefore checked by no box, the new report and the
 * counters that command writes; a failure by exactly one box and memo and counters left untouched.
 * Other tests inject failed steps, lookups, renames, trash refusals, concurrent saves or SIGTERM,
 * then check with Snapshot or AllContents that no older content and no new output was lost.
 */
#include "app/file_commands.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "codec/rle_format.h"
#include "commands/commands_test_util.h"
#include "commands/compress.h"
#include "app/fake_message_box.h"
#include "app/fake_report_memo.h"
#include "platform/testing/fault_injecting_file_system.h"
#include "platform/testing/fake_trash.h"
#include "platform/posix_file_system.h"
#include "platform/testing/temp_folder_test_util.h"

namespace dunra {
namespace {

using namespace test_util;
using std::string_literals::operator""s;

// The compressed file the tests pin byte for byte: compressing 300 'A' from a.txt must produce it,
// and extracting it must give notes.txt holding those 300 'A'.
const std::vector<uint8_t> kNotes = Hex("2C 01 00 0D 00 74 78 74 01 FF 01 2C 1F 41 41 41");

// Expected outputs come from the encoder itself, so most tests compare the command's file with
// what EncodeFile makes of the same content and stored extension.
std::vector<uint8_t> Compressed(const std::string& content, const std::string& ext) {
  return EncodeFile(BytesOf(content), Ext(ext));
}

bool operator==(const CommandAnimation& a, const CommandAnimation& b) {
  // All three counters are compared, so a command that touches only one of them still fails the
  // comparison.
  return a.compressFrame == b.compressFrame && a.extractFrame == b.extractFrame &&
         a.idleDelay == b.idleDelay;
}

class FileCommandsTest : public ::testing::Test {
 protected:
  // idleDelay 2 is neither the 7 of Compress nor the 3 of Extract, so finding it unchanged shows
  // that a failed command wrote no counter.
  static constexpr CommandAnimation kBefore = {0, 0, 2};

  FileCommandsTest() {
    // A failure must leave this text in place; ExpectFailureBox checks that it did.
    memo_.text = "the previous report";
    animation_ = kBefore;
  }

  // Every entry of the folder with the content of each regular file, so
  // that "nothing changed" covers older files and temporary leftovers.
  std::map<std::string, std::vector<uint8_t>> Snapshot() const {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::string& name : dir_.Names()) {
      // Folders, pipes and other non-regular entries get a placeholder content, so an added or
      // removed one still changes the map.
      files[name] = std::filesystem::is_regular_file(dir_ / name) ? dir_.Read(name)
                                                                  : BytesOf("<not a regular file>");
    }
    return files;
  }

  void ExpectSuccess(const std::string& report, int compress_frame, int extract_frame,
                     int idle_delay) {
    // The streamed text is evaluated only when the expectation fails, that is when shown is
    // non-empty, so shown[0] is always in range there.
    EXPECT_TRUE(box_.shown.empty()) << box_.shown[0].text;
    EXPECT_EQ(memo_.text, report);
    EXPECT_TRUE(animation_ == (CommandAnimation{compress_frame, extract_frame, idle_delay}));
  }

  void ExpectFailureBox(const std::string& text) {
    ASSERT_EQ(box_.shown.size(), 1u);
    EXPECT_EQ(box_.shown[0].text, text);
    EXPECT_EQ(box_.shown[0].caption, "File Error");
    EXPECT_EQ(box_.shown[0].flags, 1u);  // MB_OKCANCEL, no icon
    EXPECT_EQ(memo_.text, "the previous report");
    EXPECT_TRUE(animation_ == kBefore);
    // Clearing lets a test expect a box again and still demand exactly one per failing command.
    box_.shown.clear();
  }

  TempFolder dir_;
  PosixFileSystem real_;
  // Declared after real_, and members are built in declaration order, so the wrapped system
  // already exists here.
  FaultInjectingFileSystem fs_{real_};
  FakeReportMemo memo_;
  FakeMessageBox box_;
  CommandAnimation animation_;
  FakeTrash trash_;
  // Declared last, so every object it holds a reference to is built first.
  FileCommands commands_{fs_, memo_, box_, animation_, trash_};
};

TEST_F(FileCommandsTest, CompressWritesTheWorkedExampleAndReportsIt) {
  dir_.Write("a.txt", std::string(300, 'A'));
  commands_.Compress(dir_ / "a.txt");
  EXPECT_EQ(dir_.Read("a.dun"), kNotes);
  EXPECT_EQ(dir_.Read("a.txt"), BytesOf(std::string(300, 'A')));
  // Header, folder, quoted output name, then size new(<-old) and a truncated percentage: 16 * 100
  // / 300 = 5.33 gives 5%.
  ExpectSuccess("--- Compress ---\n" + dir_.path() + "\n'a.dun'\nsize:16(<-300)\nratio:5%", 1, 0,
                7);
}

TEST_F(FileCommandsTest, CompressReportsSizesAndTruncatedRatios) {
  struct Case {
    std::string content, last_lines;
  };
  // Truncated ratios: 15 / 6 gives 250%, 10 / 1 gives 1000%, and 13 / 6 (in a later test) gives
  // 216%; an empty source has no ratio and shows "-".
  const Case cases[] = {
      {std::string(300, 'A'), "size:16(<-300)\nratio:5%"},
      {"ABABAB", "size:15(<-6)\nratio:250%"},
      {"x", "size:10(<-1)\nratio:1000%"},
      // Empty: the 10-byte file and a success without a ratio.
      {"", "size:10(<-0)\nratio:-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last_lines);
    dir_.Write("s.txt", c.content);
    // Resetting makes each case show that its own Compress wrote 1, 0, 7.
    animation_ = kBefore;
    commands_.Compress(dir_ / "s.txt");
    ExpectSuccess("--- Compress ---\n" + dir_.path() + "\n's.dun'\n" + c.last_lines, 1, 0, 7);
    EXPECT_EQ(dir_.Read("s.dun"), Compressed(c.content, "txt"));
  }
  // The loop's last case, the empty source, is also pinned to fixed bytes: ten of them, as its
  // report says.
  EXPECT_EQ(dir_.Read("s.dun"), Hex("00 00 00 09 00 74 78 74 1F 00"));
}

TEST_F(FileCommandsTest, CompressNamesItsOutputAndStoresTheExtension) {
  struct Case {
    std::string source, output, stored;
  };
  // The stored extension is always three bytes: "html" is cut to "htm", a shorter one is padded
  // with zero bytes, and "name." stores three zeros. On POSIX the backslashes are ordinary
  // characters of one file name, which the output keeps.
  const Case cases[] = {
      {"index.html", "index.dun", "htm"},
      {"main.c", "main.dun", "c\0\0"s},
      {"a.cc", "a.dun", "cc\0"s},
      {"name.", "name.dun", "\0\0\0"s},
      {"C:\\temp\\a.txt", "C:\\temp\\a.dun", "txt"},
      // Replaced by its own compressed form.
      {"x.dun", "x.dun", "dun"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    dir_.Write(c.source, "ABBBBC");
    commands_.Compress(dir_ / c.source);
    ASSERT_TRUE(box_.shown.empty());
    EXPECT_EQ(dir_.Read(c.output), Compressed("ABBBBC", c.stored));
    // Each source is 6 bytes and its output 13, so every report ends in 216%.
    EXPECT_EQ(memo_.text, "--- Compress ---\n" + dir_.path() + "\n'" + c.output +
                              "'\nsize:13(<-6)\nratio:216%");
  }
}

TEST_F(FileCommandsTest, CompressReplacesAnOlderOutput) {
  dir_.Write("a.txt", "from the text");
  dir_.Write("a.doc", "from the document");
  commands_.Compress(dir_ / "a.txt");
  commands_.Compress(dir_ / "a.doc");
  EXPECT_TRUE(box_.shown.empty());
  EXPECT_EQ(dir_.Read("a.dun"), Compressed("from the document", "doc"));
  // The first output had other content, so it went to the fake trash, outside the folder; the
  // listing shows no temporary leftovers.
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"a.doc", "a.dun", "a.txt"}));
}

TEST_F(FileCommandsTest, ExtractRestoresTheWorkedExampleAndReportsIt) {
  dir_.Write("notes.dun", kNotes);
  dir_.Write("notes.txt", "an older file of the output's name");
  commands_.Extract(dir_ / "notes.dun");
  EXPECT_EQ(dir_.Read("notes.txt"), BytesOf(std::string(300, 'A')));
  ExpectSuccess("--- Extract ---\n" + dir_.path() + "\n'notes.txt'\nsize:300(<-16)", 0, 1, 3);
}

TEST_F(FileCommandsTest, AReplacedFileOfOtherContentGoesToTheTrash) {
  struct Case {
    bool compress;
    std::string source, output, older;
    bool trashed;
  };
  const std::string restored(300, 'A');
  // Only an older file whose content differs is trashed: the restored 300 'A' already equal the
  // output. Compressing x.dun trashes the source itself, since it sits under the output's name.
  const Case cases[] = {
      {false, "notes.dun", "notes.txt", "edited since", true},
      {false, "notes.dun", "notes.txt", restored, false},  // the same content
      {true, "a.txt", "a.dun", "the older a.dun", true},
      {true, "x.dun", "x.dun", "the source itself", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + " over " + c.older.substr(0, 20));
    trash_.trashed.clear();
    if (c.compress) {
      dir_.Write(c.source, "ABBBBC");
    } else {
      dir_.Write(c.source, kNotes);
    }
    dir_.Write(c.output, c.older);
    memo_.text = "the previous report";
    if (c.compress) {
      commands_.Compress(dir_ / c.source);
    } else {
      commands_.Extract(dir_ / c.source);
    }
    EXPECT_TRUE(box_.shown.empty());
    // The usual report, nothing added.
    EXPECT_EQ(memo_.text.substr(0, 4), "--- ");
    // "rash" matches both "Trash" and "trash", so the report must mention neither.
    EXPECT_EQ(memo_.text.find("rash"), std::string::npos);
    if (c.trashed) {
      ASSERT_EQ(trash_.trashed, std::vector<std::string>{dir_ / c.output});
      // The copy is read back under "0" in the fake trash's folder and then removed, so the next
      // case finds its own copy under the same name.
      EXPECT_EQ(trash_.folder.Read("0"), BytesOf(c.older));
      std::filesystem::remove(trash_.folder / "0");
    } else {
      EXPECT_TRUE(trash_.trashed.empty());
    }
  }
}

// The box says only that the command failed; the terminal hears why.
TEST_F(FileCommandsTest, AFileThatCannotBeTrashedStaysAndTheCommandFails) {
  // EACCES makes every move to the trash fail, so each command must stop before replacing
  // anything.
  trash_.refusal = EACCES;
  std::ostringstream diagnostics;
  FileCommands commands(fs_, memo_, box_, animation_, trash_, &diagnostics);
  dir_.Write("notes.dun", kNotes);
  dir_.Write("notes.txt", "edited since");
  dir_.Write("a.txt", "ABBBBC");
  dir_.Write("a.dun", "the older a.dun");
  const auto before = Snapshot();
  commands.Extract(dir_ / "notes.dun");
  ExpectFailureBox("Extractできなかった");
  commands.Compress(dir_ / "a.txt");
  ExpectFailureBox("Compressできなかった");
  EXPECT_TRUE(Snapshot() == before);
  const std::string said = diagnostics.str();
  for (const char* output : {"notes.txt", "a.dun"}) {
    // Fail writes the path and the reason, which must name the output concerned, quoted.
    EXPECT_NE(said.find("'" + (dir_ / output) + "'"), std::string::npos) << said;
  }
  EXPECT_NE(said.find("Permission denied"), std::string::npos) << said;
  // Fail ends its line with std::endl, so two failures give exactly two lines.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
}

// Every content the folder and the trash hold, in any file.
std::set<std::vector<uint8_t>> AllContents(const TempFolder& dir, const TempFolder& trash) {
  // Names are ignored: these tests only require that a content survive somewhere, in the folder or
  // in the trash.
  std::set<std::vector<uint8_t>> contents;
  for (const TempFolder* folder : {&dir, &trash}) {
    for (const std::string& name : folder->Names()) contents.insert(folder->Read(name));
  }
  return contents;
}

// A lookup of the output that fails for another reason than "no such
// file" must not pass for "nothing there": either the older file reaches
// the trash or the command fails and keeps it.
TEST_F(FileCommandsTest, AFailedLookUpNeverReplacesAnOlderFileUnseen) {
  const std::vector<uint8_t> fresh = Compressed("ABBBBC", "txt");
  // Both replacement paths the trace names: with the one-step replace, and without it, trashing
  // first.
  for (const bool one_step : {true, false}) {
    FaultInjectingFileSystem fs(real_);
    if (!one_step) fs.LackOneStepReplace();
    FileCommands commands{fs, memo_, box_, animation_, trash_};
    // Each lookup in turn, the one of the checks before writing included.
    for (int skip = 0; skip < 4; ++skip) {
      SCOPED_TRACE((one_step ? "one step, lookup " : "trash first, lookup ") +
                   std::to_string(skip));
      dir_.Write("a.txt", "ABBBBC");
      dir_.Write("a.dun", "the older a.dun");
      trash_.trashed.clear();
      memo_.text = "the previous report";
      animation_ = kBefore;
      fs.FailAt(FaultStep::kLookUp, skip, EIO);
      commands.Compress(dir_ / "a.txt");
      fs.ClearFaults();
      // Either ending is accepted, but each has its rule: a success must have trashed the older
      // file, a failure must keep it in place. Either way the folder holds just the two names.
      if (box_.shown.empty()) {
        EXPECT_EQ(dir_.Read("a.dun"), fresh);
        ASSERT_EQ(trash_.trashed, std::vector<std::string>{dir_ / "a.dun"});
        EXPECT_EQ(trash_.folder.Read("0"), BytesOf("the older a.dun"));
        std::filesystem::remove(trash_.folder / "0");
      } else {
        ExpectFailureBox(kCompressFailedText);
        EXPECT_EQ(dir_.Read("a.dun"), BytesOf("the older a.dun"));
        EXPECT_TRUE(trash_.trashed.empty());
      }
      EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"a.dun", "a.txt"}));
    }
  }
}

// Whenever the trash or a rename acts, the output's name holds a whole
// file, the older one or the new one: with the system's exchange of two
// names, and without it where hard links keep the older file.
TEST_F(FileCommandsTest, TheOutputsNameNeverHoldsNothing) {
  const std::vector<uint8_t> fresh = Compressed("ABBBBC", "txt");
  for (const Exchange exchange : {Exchange::kWhereSupported, Exchange::kNever}) {
    SCOPED_TRACE(exchange == Exchange::kNever ? "through a link" : "exchange");
    PosixFileSystem real(TempFiles::kUnnamedFirst, exchange);
    FaultInjectingFileSystem fs(real);
    FileCommands commands{fs, memo_, box_, animation_, trash_};
    std::vector<std::vector<uint8_t>> seen;
    // look records what the name holds right now and arms itself again, so every later rename is
    // observed too, not only the first.
    std::function<void()> look = [&] {
      seen.push_back(std::filesystem::exists(dir_ / "a.dun") ? dir_.Read("a.dun")
                                                             : BytesOf("<nothing>"));
      fs.BeforeNextRename(look);  // every rename, not only the first
    };
    // The trash's hook observes the name as well, just before the older file is moved.
    trash_.before_move = [&](const std::string&) { look(); };
    fs.BeforeNextRename(look);
    dir_.Write("a.txt", "ABBBBC");
    dir_.Write("a.dun", "the older a.dun");
    commands.Compress(dir_ / "a.txt");
    ASSERT_TRUE(box_.shown.empty());
    // At least two observations prove the hooks actually ran during the command.
    ASSERT_GE(seen.size(), 2u);
    for (const std::vector<uint8_t>& content : seen) {
      EXPECT_TRUE(content == BytesOf("the older a.dun") || content == fresh)
          << std::string(content.begin(), content.end());
    }
    EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"a.dun", "a.txt"}));
    // Whatever the number of moves, the last copy in the trash holds the older content; it is read
    // under the index trashed.size() - 1.
    EXPECT_EQ(trash_.folder.Read(std::to_string(trash_.trashed.size() - 1)),
              BytesOf("the older a.dun"));
  }
}

// Another program that saves over the output while the command runs does
// not lose its save: whatever the name held when it was replaced goes to
// the trash.
TEST_F(FileCommandsTest, AFileSavedInBetweenGoesToTheTrash) {
  dir_.Write("a.txt", "ABBBBC");
  dir_.Write("a.dun", "the older a.dun");
  // Just before the command's rename, another save lands atomically on a.dun; that save, not the
  // earlier file, must be what reaches the trash.
  fs_.BeforeNextRename([&] {
    dir_.Write("saving", "saved in between");
    std::filesystem::rename(dir_ / "saving", dir_ / "a.dun");
  });
  commands_.Compress(dir_ / "a.txt");
  ASSERT_TRUE(box_.shown.empty());
  EXPECT_EQ(dir_.Read("a.dun"), Compressed("ABBBBC", "txt"));
  ASSERT_EQ(trash_.trashed, std::vector<std::string>{dir_ / "a.dun"});
  EXPECT_EQ(trash_.folder.Read("0"), BytesOf("saved in between"));
}

// A program ended by SIGTERM while the older file goes to the trash
// loses neither it nor the new one: the temporary-file cleanup removes
// no file that holds the only copy of anything.
TEST_F(FileCommandsTest, TerminatedWhileTrashingLosesNothing) {
  const std::vector<uint8_t> fresh = Compressed("ABBBBC", "txt");
  for (const bool one_step : {true, false}) {
    SCOPED_TRACE(one_step ? "one step" : "trash first");
    dir_.Write("a.txt", "ABBBBC");
    dir_.Write("a.dun", "the older a.dun");
    // Runs in a death-test child: the trash hook raises SIGTERM mid-move. _Exit(0) is reached only
    // if the signal does not end the process, and EXPECT_EXIT then fails because it expects a
    // kill.
    const auto compress_until_terminated = [&] {
      FaultInjectingFileSystem fs(real_);
      if (!one_step) fs.LackOneStepReplace();
      trash_.before_move = [](const std::string&) { std::raise(SIGTERM); };
      FileCommands commands{fs, memo_, box_, animation_, trash_};
      commands.Compress(dir_ / "a.txt");
      std::_Exit(0);
    };
    EXPECT_EXIT(compress_until_terminated(), ::testing::KilledBySignal(SIGTERM), "");
    // The parent inspects the files the killed child left: both contents must exist somewhere and
    // a.dun must still be present.
    const auto contents = AllContents(dir_, trash_.folder);
    EXPECT_TRUE(contents.contains(fresh));
    EXPECT_TRUE(contents.contains(BytesOf("the older a.dun")));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "a.dun"));
    // Everything but the two inputs is removed, along with the trash's files, so the second
    // iteration starts from the same state.
    for (const std::string& name : dir_.Names()) {
      if (name != "a.txt" && name != "a.dun") std::filesystem::remove(dir_ / name);
    }
    for (const std::string& name : trash_.folder.Names()) {
      std::filesystem::remove(trash_.folder / name);
    }
  }
}

// The trash refuses, and the older file cannot even take its name back:
// the command fails, the name holds the new file and the older one stays
// under its temporary name, which nothing removes.
TEST_F(FileCommandsTest, ATrashRefusalThatCannotBeUndoneKeepsBothFiles) {
  dir_.Write("a.txt", "ABBBBC");
  dir_.Write("a.dun", "the older a.dun");
  trash_.refusal = EACCES;
  // With the trash refusing and this rename failing with EIO, the older file cannot get its name
  // back.
  fs_.FailAt(FaultStep::kRename, 1, EIO);
  commands_.Compress(dir_ / "a.txt");
  ExpectFailureBox(kCompressFailedText);
  EXPECT_EQ(dir_.Read("a.dun"), Compressed("ABBBBC", "txt"));
  // The older content only has to exist; the temporary name it stays under is not checked.
  EXPECT_TRUE(AllContents(dir_, trash_.folder).contains(BytesOf("the older a.dun")));
}

TEST_F(FileCommandsTest, ExtractNamesItsOutputFromTheStoredExtension) {
  struct Case {
    std::string source, stored, output, content;
  };
  // The output takes the stored extension up to its first zero byte: "c\0x" gives ".c", and "\0tx"
  // leaves "notes." with an empty extension. The source's own extension is ignored
  // ("archive.xyz"), a source without a dot comes out as the stored extension alone, and empty
  // content extracts too.
  const Case cases[] = {
      {"notes.dun", "c\0x"s, "notes.c", "c source"},
      {"notes.DUN", "txt", "notes.txt", "any case"},
      {"notes.dun", "cc\0"s, "notes.cc", "c++ source"},
      {"notes.dun", "\0tx"s, "notes.", "no extension"},
      {"page.dun", "htm", "page.htm", "<p>"},
      {"archive.xyz", "txt", "archive.txt", "renamed"},
      {"abc", "txt", "txt", "no dot"},
      {"e.dun", "txt", "e.txt", ""},
      // Replaced by its own content.
      {"same.txt", "txt", "same.txt", "ABBBBC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + " -> " + c.output);
    const std::vector<uint8_t> file = Compressed(c.content, c.stored);
    dir_.Write(c.source, file);
    commands_.Extract(dir_ / c.source);
    ASSERT_TRUE(box_.shown.empty());
    EXPECT_EQ(dir_.Read(c.output), BytesOf(c.content));
    EXPECT_EQ(memo_.text, "--- Extract ---\n" + dir_.path() + "\n'" + c.output +
                              "'\nsize:" + std::to_string(c.content.size()) + "(<-" +
                              std::to_string(file.size()) + ")");
  }
  // The last case, same.txt, has 6 bytes restored from 13.
  EXPECT_EQ(memo_.text.substr(memo_.text.rfind('\n')), "\nsize:6(<-13)");
}

TEST_F(FileCommandsTest, RefusalsShowTheBoxAndChangeNothing) {
  ASSERT_EQ(::mkdir((dir_ / "folder.txt").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo((dir_ / "pipe.txt").c_str(), 0644), 0);
  ASSERT_EQ(::mkdir((dir_ / "folder.dun").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo((dir_ / "pipe.dun").c_str(), 0644), 0);
  // The oversized case runs only when the system could make the sparse file; see the push_back
  // further down.
  const bool sparse = MakeSparseFile(dir_ / "big.txt", int64_t{kMaxContentSize} + 1);
  dir_.Write("norun.bin", NoRuns(2'100'000));
  dir_.Write("README", "no extension");
  // Outputs that are folders cannot be replaced by a file.
  dir_.Write("d.txt", "ABBBBC");
  ASSERT_EQ(::mkdir((dir_ / "d.dun").c_str(), 0755), 0);
  dir_.Write("e.dun", Compressed("ABBBBC", "txt"));
  ASSERT_EQ(::mkdir((dir_ / "e.txt").c_str(), 0755), 0);
  // Older outputs that must survive.
  for (const char* name :
       {"missing.dun", "big.dun", "norun.dun", "bad.txt", "slash.txt", "ctrl.txt"}) {
    // Each refused extract or compress aimed at these names must leave their "older" content
    // untouched.
    dir_.Write(name, "older");
  }
  dir_.Write("bad.dun", Hex("06 00 00 0A 00 74 78 74 82 1F 41"));
  dir_.Write("slash.dun", Compressed("x", "a/b"));
  dir_.Write("ctrl.dun", Compressed("x", "t\nt"));
  dir_.Write("abc", Compressed("x", "..\0"s));
  dir_.Write("ab", Compressed("x", "txt"));
  // Every case is compared against this one snapshot, so each refusal must leave the whole folder
  // exactly as it was, not only its own output.
  const auto before = Snapshot();

  struct Case {
    bool compress;
    std::string name;
  };
  std::vector<Case> cases = {
      {true, "missing.txt"}, {true, "folder.txt"}, {true, "pipe.txt"},    {true, "norun.bin"},
      {true, "README"},      {false, "gone.dun"},  {false, "folder.dun"}, {false, "pipe.dun"},
      {false, "bad.dun"},    {false, "slash.dun"}, {false, "ctrl.dun"},   {false, "abc"},
      {false, "ab"},         {true, "d.txt"},      {false, "e.dun"},
  };
  if (sparse) cases.push_back({true, "big.txt"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.compress) {
      commands_.Compress(dir_ / c.name);
      ExpectFailureBox("Compressできなかった");
    } else {
      commands_.Extract(dir_ / c.name);
      ExpectFailureBox("Extractできなかった");
    }
    EXPECT_TRUE(Snapshot() == before);
  }
}

// Each scenario leaves an older file under the output's name: another
// file, or the source itself when the output name equals it.
struct Scenario {
  const char* name;
  bool compress;
  std::string source;
};

const Scenario kScenarios[] = {
    {"compress beside", true, "a.txt"},
    {"compress over itself", true, "x.dun"},
    {"extract beside", false, "notes.dun"},
    {"extract over itself", false, "notes.txt"},
};

TEST_F(FileCommandsTest, AFailingStepShowsTheBoxAndLosesNothing) {
  // The pieces of an output go out in one gathered write.
  const FaultStep faults[] = {
      FaultStep::kOpen,       FaultStep::kRead, FaultStep::kCreate, FaultStep::kWrite,
      FaultStep::kShortWrite, FaultStep::kSync, FaultStep::kClose,  FaultStep::kRename,
  };
  dir_.Write("a.txt", std::string(300, 'A'));
  dir_.Write("a.dun", "the older a.dun");
  dir_.Write("x.dun", "the source x.dun");
  dir_.Write("notes.dun", kNotes);
  dir_.Write("notes.txt", kNotes);  // holds "txt": extracts over itself
  const auto before = Snapshot();
  for (const Scenario& s : kScenarios) {
    for (const FaultStep step : faults) {
      SCOPED_TRACE(std::string(s.name) + ", failing " + FaultStepName(step));
      fs_.FailAt(step);
      if (s.compress) {
        commands_.Compress(dir_ / s.source);
        ExpectFailureBox("Compressできなかった");
      } else {
        commands_.Extract(dir_ / s.source);
        ExpectFailureBox("Extractできなかった");
      }
      EXPECT_TRUE(Snapshot() == before);
    }
  }
}

TEST_F(FileCommandsTest, AnOutputNamedLikeItsSourceReplacesItWhole) {
  dir_.Write("x.dun", "ABBBBC");
  commands_.Compress(dir_ / "x.dun");
  // Compressing x.dun stores "dun" as its extension and replaces the source itself; extracting
  // notes.txt does the same in the other direction.
  EXPECT_EQ(dir_.Read("x.dun"), Compressed("ABBBBC", "dun"));
  dir_.Write("notes.txt", kNotes);
  commands_.Extract(dir_ / "notes.txt");
  EXPECT_EQ(dir_.Read("notes.txt"), BytesOf(std::string(300, 'A')));
  EXPECT_TRUE(box_.shown.empty());
  // Only the two names remain: no temporary file is left beside the replaced ones.
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"notes.txt", "x.dun"}));
}

TEST_F(FileCommandsTest, LongNamesAreKeptWholeOrRefused) {
  // A path far beyond 255 bytes, each name within the system's limit.
  const std::string folder = std::string(200, 'f') + "/";
  ASSERT_EQ(::mkdir((dir_ / folder).c_str(), 0755), 0);
  // 251 bytes plus ".dun" makes an output name of 255 bytes.
  const std::string stem = folder + std::string(251, 's');
  dir_.Write(stem + ".c", "ABBBBC");
  commands_.Compress(dir_ / (stem + ".c"));  // output name of 255 bytes
  ASSERT_TRUE(box_.shown.empty());
  EXPECT_EQ(dir_.Read(stem + ".dun"), Compressed("ABBBBC", "c\0\0"s));
  commands_.Extract(dir_ / (stem + ".dun"));
  ASSERT_TRUE(box_.shown.empty());
  EXPECT_EQ(dir_.Read(stem + ".c"), BytesOf("ABBBBC"));

  // A source whose output name would be 256 bytes long.
  const std::string longer = folder + std::string(252, 's');
  dir_.Write(longer + ".c", "ABBBBC");
  memo_.text = "the previous report";
  animation_ = kBefore;
  const auto before = Snapshot();
  commands_.Compress(dir_ / (longer + ".c"));
  ExpectFailureBox("Compressできなかった");
  EXPECT_TRUE(Snapshot() == before);
  // Three entries: the stem's source and output and the longer source; no partial output and no
  // temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / folder),
                          std::filesystem::directory_iterator()),
            3);
}

// As the usual tools do: the mode bits exactly (an executable stays
// executable, a private file private, whatever the umask), the
// modification time, and the owner where the user may give it.
TEST_F(FileCommandsTest, AnOutputKeepsItsSourcesModeTimeAndOwner) {
  // A umask of 077 would strip group and other bits from a freshly made file, so modes such as
  // 0644 survive only if the command sets them exactly.
  const mode_t old_mask = ::umask(077);
  const bool root = ::geteuid() == 0;
  const auto stat_of = [&](const std::string& name) {
    struct stat st = {};
    EXPECT_EQ(::stat((dir_ / name).c_str(), &st), 0);
    return st;
  };
  // Differs in seconds and nanoseconds from a compress and an extract.
  const auto set_time = [&](const std::string& name, time_t seconds) {
    // UTIME_OMIT leaves the access time alone; the modification time is set to whole seconds plus
    // 250 ns, which a copied time must keep too.
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 250}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ / name).c_str(), times, 0), 0);
  };
  // 0400 covers a read-only source, whose output must still come out read-only.
  for (const mode_t mode : {0600, 0640, 0644, 0755, 0400}) {
    SCOPED_TRACE(mode);
    dir_.Write("a.txt", "ABBBBC");
    ASSERT_EQ(::chmod((dir_ / "a.txt").c_str(), mode), 0);
    set_time("a.txt", 1'000'000'000);
    // Only root may give a file to another user.
    if (root) {
      ASSERT_EQ(::chown((dir_ / "a.txt").c_str(), 12345, 23456), 0);
    }
    commands_.Compress(dir_ / "a.txt");
    struct stat st = stat_of("a.dun");
    EXPECT_EQ(st.st_mode & 0777, mode);
    EXPECT_EQ(st.st_mtim.tv_sec, 1'000'000'000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 250);
    // Without root the chown was skipped, so the expected owner is the running user.
    EXPECT_EQ(st.st_uid, root ? 12345u : ::geteuid());
    EXPECT_EQ(st.st_gid, root ? 23456u : ::getegid());

    set_time("a.dun", 1'100'000'000);
    // The source is removed so that extract recreates a.txt from a.dun with a.dun's time.
    real_.RemoveFile(dir_ / "a.txt");
    commands_.Extract(dir_ / "a.dun");
    st = stat_of("a.txt");
    EXPECT_EQ(st.st_mode & 0777, mode);
    EXPECT_EQ(st.st_mtim.tv_sec, 1'100'000'000);
    EXPECT_EQ(st.st_uid, root ? 12345u : ::geteuid());
    EXPECT_TRUE(box_.shown.empty());
    for (const std::string& name : dir_.Names()) real_.RemoveFile(dir_ / name);
  }
  ::umask(old_mask);
}

// A user who may not give an output their source's owner gets it as
// their own, without a failure.
TEST_F(FileCommandsTest, AnOwnerThatCannotBeGivenIsSkipped) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a foreign file";
  dir_.Write("a.txt", "ABBBBC");
  ASSERT_EQ(::chown((dir_ / "a.txt").c_str(), 12345, 23456), 0);
  ASSERT_EQ(::chmod((dir_ / "a.txt").c_str(), 0644), 0);
  // World-writable, so that the unprivileged child can create the output in the folder.
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Another unprivileged user, in none of the source's groups.
    const bool ok = ::setgroups(0, nullptr) == 0 && ::setgid(34567) == 0 && ::setuid(34567) == 0;
    PosixFileSystem fs;
    CompressFile(fs, dir_ / "a.txt");
    ::_exit(ok ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  struct stat st;
  ASSERT_EQ(::stat((dir_ / "a.dun").c_str(), &st), 0);
  // The output belongs to the child's ids, since it could not give the file away, and still has
  // the source's 0644 mode.
  EXPECT_EQ(st.st_uid, 34567u);
  EXPECT_EQ(st.st_gid, 34567u);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// The output's mode comes from the file that was read, not from
// whatever its name leads to afterwards.
TEST_F(FileCommandsTest, APrivateSourceReplacedOrRemovedAfterReadingGivesAPrivateOutput) {
  // With umask 022 a fresh file would get 0644, so an output at 0600 shows that its mode came from
  // the source that was read.
  const mode_t old_mask = ::umask(022);
  for (const bool extract : {false, true}) {
    for (const bool remove : {false, true}) {
      SCOPED_TRACE(std::string(extract ? "extract" : "compress") +
                   (remove ? ", removed" : ", replaced"));
      const std::string source = extract ? "a.dun" : "a.txt";
      const std::string output = extract ? "a.txt" : "a.dun";
      if (extract) {
        dir_.Write("a.dun", Compressed("ABBBBC", "txt"));
      } else {
        dir_.Write("a.txt", "ABBBBC");
      }
      ASSERT_EQ(::chmod((dir_ / source).c_str(), 0600), 0);
      // Once the source has been read, its name is removed, or else replaced by a public 0644
      // file, before the output's mode is set.
      fs_.AfterNextRead([&] {
        if (remove) {
          real_.RemoveFile(dir_ / source);
        } else {
          dir_.Write("open", "public");
          ::chmod((dir_ / "open").c_str(), 0644);
          real_.RenameFile(dir_ / "open", dir_ / source);
        }
      });
      extract ? commands_.Extract(dir_ / source) : commands_.Compress(dir_ / source);
      EXPECT_TRUE(box_.shown.empty());
      struct stat st;
      ASSERT_EQ(::stat((dir_ / output).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u);
      for (const std::string& name : dir_.Names()) real_.RemoveFile(dir_ / name);
    }
  }
  ::umask(old_mask);
}

// Only a regular file (or a symlink, as a name) is ever replaced.
TEST_F(FileCommandsTest, ANamedPipeUnderTheOutputNameIsNotReplaced) {
  dir_.Write("a.txt", "ABBBBC");
  // A pipe under the output's name; lstat afterwards confirms it is still a pipe and was not
  // replaced.
  ASSERT_EQ(::mkfifo((dir_ / "a.dun").c_str(), 0644), 0);
  commands_.Compress(dir_ / "a.txt");
  ExpectFailureBox(kCompressFailedText);
  struct stat st;
  ASSERT_EQ(::lstat((dir_ / "a.dun").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(FileCommandsTest, AMemoThatRefusesTheReportTakesTheBox) {
  dir_.Write("a.txt", "ABBBBC");
  dir_.Write("notes.dun", kNotes);
  // SetTextStr throws after the output is written; the counters are set only after it, so they
  // keep kBefore while the box shows.
  memo_.refuse = true;
  commands_.Compress(dir_ / "a.txt");
  ExpectFailureBox("Compressできなかった");
  commands_.Extract(dir_ / "notes.dun");
  ExpectFailureBox("Extractできなかった");
  // The outputs were complete before the report: they stay.
  EXPECT_EQ(dir_.Read("a.dun"), Compressed("ABBBBC", "txt"));
  EXPECT_EQ(dir_.Read("notes.txt"), BytesOf(std::string(300, 'A')));
}

TEST_F(FileCommandsTest, NothingReachesTheCaller) {
  // Every MessageBox call throws; ShowFailure swallows it, so missing sources followed by a box
  // that fails to show still return normally.
  class ThrowingBox : public MessageBoxService {
   public:
    int MessageBox(const std::string&, const std::string&, unsigned) override {
      throw std::runtime_error("no box today");
    }
  } box;
  FileCommands commands(fs_, memo_, box, animation_, trash_);
  EXPECT_NO_THROW(commands.Compress(dir_ / "missing.txt"));
  EXPECT_NO_THROW(commands.Extract(dir_ / "missing.dun"));
}

}  // namespace
}  // namespace dunra
