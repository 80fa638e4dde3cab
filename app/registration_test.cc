/*
 * Tests the ".dun" registration against two stores: a registry kept in a .reg file under a
 * temporary folder, and an in-memory fake that records each call and can refuse opens or writes.
 * Store parses the file back, so most checks look at keys and values rather than raw text. The
 * tests cover the keys and values written, a stable second rewrite, foreign entries that survive,
 * the order of opens and writes, what stays after a refusal, the lock, removal of stale
 * temporaries, the diagnostics line, and forked starts that run without the lock.
 */
#include "app/registration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "platform/testing/fake_registry_store.h"
#include "platform/testing/fault_injecting_file_system.h"
#include "platform/xdg_registry_store.h"
#include "platform/posix_file_system.h"
#include "platform/testing/temp_folder_test_util.h"
#include "platform/xdg_file_type.h"

namespace dunra {
namespace {

// The fake and RegFile both name a key by its full path with the root's name in front, so each
// expected key joins this prefix to the path below the classes root.
const std::string kRoot = "HKEY_CLASSES_ROOT\\";

// Turns stored bytes into a string byte for byte, with no decoding, so UTF-8 values compare as
// written.
std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A set, so the order the directory is listed in cannot change the result; used to see which
// temporaries remain.
std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class RegistrationTest : public ::testing::Test {
 protected:
  std::string StoreText() { return Text(dir_.Read("dunra/registry.reg")); }
  RegFile Store() { return RegFile::Parse(StoreText()); }

  // The fixture's file system and store are made fresh for each test; the "dunra" folder is not
  // made here, and tests that need it make it themselves or put a file in its place.
  TempFolder dir_;
  PosixFileSystem fs_;
  XdgRegistryStore store_{fs_, dir_ / "dunra/registry.reg"};
};

// Six keys for four values: the command key's parents "shell" and "shell\open" are created on the
// way and hold no values.
TEST_F(RegistrationTest, ACleanStoreGetsTheSixKeysAndFourValues) {
  WriteFileTypeRegistration(store_, "/opt/dunra/bin/dunra");
  const RegFile file = Store();
  const std::vector<std::string> keys = {
      kRoot + ".dun",
      kRoot + "DUN_auto_file",
      kRoot + "DUN_auto_file\\DefaultIcon",
      kRoot + "DUN_auto_file\\shell",
      kRoot + "DUN_auto_file\\shell\\open",
      kRoot + "DUN_auto_file\\shell\\open\\command",
  };
  EXPECT_EQ(file.KeyPaths(), keys);
  const std::map<std::string, std::string> values = {
      {kRoot + ".dun", "DUN_auto_file"},
      {kRoot + "DUN_auto_file", "Dunra圧縮ﾌｧｲﾙ"},
      {kRoot + "DUN_auto_file\\shell\\open\\command", "\"/opt/dunra/bin/dunra\" \"%1\""},
      {kRoot + "DUN_auto_file\\DefaultIcon", "/opt/dunra/bin/dun.ico,0"},
  };
  // A key without an expected value must have no values at all; the others hold exactly one, the
  // default value, whose name is empty.
  for (const std::string& key : keys) {
    const auto value = values.find(key);
    if (value == values.end()) {
      EXPECT_TRUE(file.ValueNames(key).empty()) << key;
    } else {
      EXPECT_EQ(file.ValueNames(key), std::vector<std::string>{""}) << key;
      EXPECT_EQ(file.GetString(key, ""), value->second) << key;
    }
  }
}

// A second store object reads the file afresh and rewrites it; equal text shows the rewrite
// neither reorders nor duplicates anything.
TEST_F(RegistrationTest, ASecondStartChangesNothing) {
  WriteFileTypeRegistration(store_, "/opt/dunra/bin/dunra");
  const std::string first = StoreText();
  XdgRegistryStore again(fs_, dir_ / "dunra/registry.reg");
  WriteFileTypeRegistration(again, "/opt/dunra/bin/dunra");
  EXPECT_EQ(StoreText(), first);
}

// Only the default values are ours: "Content Type", "EditFlags", the print verb and the other
// class must come through unchanged, while ".dun" now points at our class.
TEST_F(RegistrationTest, ForeignEntriesSurviveAndOurKeysAreOverwritten) {
  ASSERT_EQ(::mkdir((dir_ / "dunra").c_str(), 0700), 0);
  dir_.Write("dunra/registry.reg",
             "Windows Registry Editor Version 5.00\r\n\r\n"
             "[HKEY_CLASSES_ROOT\\.dun]\r\n"
             "@=\"OtherApp.Document\"\r\n"
             "\"Content Type\"=\"application/x-other\"\r\n\r\n"
             "[HKEY_CLASSES_ROOT\\DUN_auto_file]\r\n"
             "@=\"an edited description\"\r\n"
             "\"EditFlags\"=dword:00010000\r\n\r\n"
             "[HKEY_CLASSES_ROOT\\DUN_auto_file\\shell\\print\\command]\r\n"
             "@=\"lpr \\\"%1\\\"\"\r\n\r\n"
             "[HKEY_CLASSES_ROOT\\OtherApp.Document]\r\n"
             "@=\"Other document\"\r\n");
  WriteFileTypeRegistration(store_, "/opt/dunra/bin/dunra");
  const RegFile file = Store();
  EXPECT_EQ(file.GetString(kRoot + ".dun", ""), "DUN_auto_file");
  EXPECT_EQ(file.GetString(kRoot + ".dun", "Content Type"), "application/x-other");
  EXPECT_EQ(file.GetString(kRoot + "DUN_auto_file", ""), "Dunra圧縮ﾌｧｲﾙ");
  // Still two names: our description replaced the default value instead of adding a second one.
  EXPECT_EQ(file.ValueNames(kRoot + "DUN_auto_file"), (std::vector<std::string>{"", "EditFlags"}));
  EXPECT_EQ(file.GetString(kRoot + "DUN_auto_file\\shell\\print\\command", ""), "lpr \"%1\"");
  EXPECT_EQ(file.GetString(kRoot + "OtherApp.Document", ""), "Other document");
  EXPECT_EQ(file.GetString(kRoot + "DUN_auto_file\\shell\\open\\command", ""),
            "\"/opt/dunra/bin/dunra\" \"%1\"");
}

TEST(RegistrationValuesTest, TheProgramPathStaysWholeInsideTheQuotes) {
  struct Case {
    std::string program, command, icon;
  };
  // A folder with a space, a program at the root, where the folder part is "/" and the icon
  // becomes "/dun.ico,0", and a folder with non-ASCII letters.
  const Case cases[] = {
      {"/opt/my tools/dunra", "\"/opt/my tools/dunra\" \"%1\"", "/opt/my tools/dun.ico,0"},
      {"/dunra", "\"/dunra\" \"%1\"", "/dun.ico,0"},
      {"/home/u/ダウンロード/dunra", "\"/home/u/ダウンロード/dunra\" \"%1\"",
       "/home/u/ダウンロード/dun.ico,0"},
  };
  for (const Case& c : cases) {
    // A new fake for each case, so keys left by an earlier case cannot pass a later check.
    FakeRegistryStore store;
    WriteFileTypeRegistration(store, c.program);
    EXPECT_EQ(store.keys[kRoot + "DUN_auto_file\\shell\\open\\command"][""], c.command);
    EXPECT_EQ(store.keys[kRoot + "DUN_auto_file\\DefaultIcon"][""], c.icon);
  }
}

// The trailing "close" comes from the closer inside WriteFileTypeRegistration, which runs as the
// function returns.
TEST(RegistrationSequenceTest, WritesTheFourValuesInOrderAndClosesTheLastKey) {
  FakeRegistryStore store;
  WriteFileTypeRegistration(store, "/bin/dunra");
  const std::vector<std::string> expected = {
      "root HKEY_CLASSES_ROOT",
      "open \\.dun",
      "write HKEY_CLASSES_ROOT\\.dun =DUN_auto_file",
      "open \\DUN_auto_file",
      "write HKEY_CLASSES_ROOT\\DUN_auto_file =Dunra圧縮ﾌｧｲﾙ",
      "open \\DUN_auto_file\\shell\\open\\command",
      "write HKEY_CLASSES_ROOT\\DUN_auto_file\\shell\\open\\command =\"/bin/dunra\" \"%1\"",
      "open \\DUN_auto_file\\DefaultIcon",
      "write HKEY_CLASSES_ROOT\\DUN_auto_file\\DefaultIcon =/bin/dun.ico,0",
      "close",
  };
  EXPECT_EQ(store.calls, expected);
}

// The fake's refusals carry an empty value name, so the message built from it quotes nothing; this
// pins down the message's form.
void ExpectRegistrationError(RegistryStore& store) {
  try {
    WriteFileTypeRegistration(store, "/bin/dunra");
    ADD_FAILURE() << "no error";
  } catch (const RegistryError& error) {
    EXPECT_EQ(error.value_name(), "");
    EXPECT_STREQ(RegistrationError(error.value_name()).what(), "'' の設定に失敗しました");
  }
}

// After the failed open no key is current, so the description write is refused (logged as
// "refused") instead of landing in ".dun", and the closer still runs last.
TEST(RegistrationSequenceTest, AFailedOpenWritesNothingIntoTheKeyOpenedBefore) {
  FakeRegistryStore store;
  store.failing_keys = {kRoot + "DUN_auto_file"};
  ExpectRegistrationError(store);
  // The description never reaches ".dun"; nothing after it is written.
  EXPECT_EQ(store.keys[kRoot + ".dun"],
            (std::map<std::string, std::string>{{"", "DUN_auto_file"}}));
  EXPECT_EQ(store.keys.count(kRoot + "DUN_auto_file\\DefaultIcon"), 0u);
  EXPECT_EQ(store.calls.back(), "close");
  EXPECT_EQ(store.calls[store.calls.size() - 2], "refused");
}

// With n writes allowed, the n+1th is refused; the fake keeps each write at once, so exactly n
// values remain: with 2, the ".dun" and class defaults, but no command.
TEST(RegistrationSequenceTest, ARefusedWriteStopsTheSequenceAndKeepsEarlierValues) {
  for (int allowed : {0, 1, 2, 3}) {
    SCOPED_TRACE(allowed);
    FakeRegistryStore store;
    store.writes_before_refusal = allowed;
    ExpectRegistrationError(store);
    int written = 0;
    for (const auto& [key, values] : store.keys) written += static_cast<int>(values.size());
    EXPECT_EQ(written, allowed);
  }
}

// Every tool run fails, so the desktop's files are written but none of its database refreshes
// succeed.
class FailingRefreshers : public ToolRunner {
 public:
  ToolResult Run(const std::vector<std::string>&) override { return ToolResult::kFailed; }
};

// Grants every lock and records its path; because a lock is held, RegisterFileType removes
// leftovers and writes the values once, without retrying.
class RecordingLocks : public FileLocks {
 public:
  std::unique_ptr<HeldLock> Lock(const std::string& path) override {
    locked.push_back(path);
    return std::make_unique<HeldLock>();
  }
  std::vector<std::string> locked;
};

// Refresh failures only reach diagnostics with the "runs again" suffix; the registry values still
// land and the lock is taken beside the registry file.
TEST_F(RegistrationTest, AFailedRefreshIsReportedButIsNoRegistrationFailure) {
  FailingRefreshers tools;
  RecordingLocks locks;
  std::ostringstream diagnostics;
  XdgDesktopFileTypes desktop(fs_, tools, dir_ / "data", {});
  RegistrationTargets targets{store_, &desktop, &locks,
                              RegistrationLockPath(dir_ / "dunra/registry.reg"), &diagnostics};
  EXPECT_NO_THROW(RegisterFileType(targets, "/opt/dunra", {}));
  EXPECT_EQ(Store().GetString(kRoot + "DUN_auto_file\\DefaultIcon", ""), "/opt/dun.ico,0");
  EXPECT_EQ(locks.locked, std::vector<std::string>{dir_ / "dunra/registration.lock"});
  EXPECT_NE(diagnostics.str().find("dunra: update-mime-database failed on " + (dir_ / "data/mime") +
                                   "; it runs again at the next start\n"),
            std::string::npos)
      << diagnostics.str();
}

// A first start writes six keys and four values in one rewrite of the
// store, and a start that holds the lock removes what an earlier one,
// killed at its rename, left in the store's folder.
TEST_F(RegistrationTest, AStartRewritesTheStoreOnceAndRemovesStaleTemporaries) {
  // Counts file-system steps: a single create shows the six keys and four values reach the disk in
  // one rewrite.
  FaultInjectingFileSystem counting(fs_);
  XdgRegistryStore store(counting, dir_ / "dunra/registry.reg");
  std::filesystem::create_directory(dir_ / "dunra");
  // A name of the store's temporary form, which a locked start removes, beside a ".tmp" file that
  // must be left alone.
  dir_.Write("dunra/.dunra-0a1b2c3d4e.tmp", "left by a start killed at its rename");
  dir_.Write("dunra/.dunra-notes.tmp", "not a temporary name of ours");
  RecordingLocks locks;
  RegistrationTargets targets{store, nullptr, &locks,
                              RegistrationLockPath(dir_ / "dunra/registry.reg")};
  RegisterFileType(targets, "/opt/dunra/bin/dunra", {});
  EXPECT_EQ(counting.calls(FaultStep::kCreate), 1);
  EXPECT_EQ(Store().GetString(kRoot + "DUN_auto_file\\DefaultIcon", ""),
            "/opt/dunra/bin/dun.ico,0");
  EXPECT_EQ(NamesIn(dir_ / "dunra"), (std::set<std::string>{".dunra-notes.tmp", "registry.reg"}));
  // A refused value leaves no half-made registration behind.
  XdgRegistryStore again(counting, dir_ / "dunra/registry.reg");
  // The commit's rename fails, so the store file keeps its earlier text and the new temporary is
  // gone too; WriteFileTypeRegistration itself throws RegistryError, not RegistrationError.
  counting.FailAt(FaultStep::kRename);
  const std::string before = StoreText();
  EXPECT_THROW(WriteFileTypeRegistration(again, "/elsewhere/dunra"), RegistryError);
  EXPECT_EQ(StoreText(), before);
  EXPECT_EQ(NamesIn(dir_ / "dunra"), (std::set<std::string>{".dunra-notes.tmp", "registry.reg"}));
}

TEST_F(RegistrationTest, AStartUpFailureSaysWhichFileAndWhyOnTheTerminal) {
  // A plain file named "dunra" stops the store's folder from being made, giving "Not a directory";
  // no locks and no desktop, so only RegisterFileTypeValues reports it.
  dir_.Write("dunra", "a file where the store's folder belongs");
  FailingRefreshers tools;
  std::ostringstream diagnostics;
  RegistrationTargets targets{store_, nullptr, nullptr, "", &diagnostics};
  EXPECT_THROW(RegisterFileType(targets, "/opt/dunra", {}), RegistrationError);
  EXPECT_EQ(diagnostics.str(), "dunra: cannot register the file type: " +
                                   (dir_ / "dunra/registry.reg") + ": Not a directory\n");
}

// Starts whose lock cannot be taken rewrite the store side by side; each
// must still end with the four values in place.
TEST_F(RegistrationTest, StartsWithoutTheLockAllEndWithTheFourValues) {
  // Lock throws, so LockRegistration notes the error and returns null while a lock is still
  // wanted, sending each start into RegisterValuesUnlocked.
  class RefusedLocks : public FileLocks {
   public:
    std::unique_ptr<HeldLock> Lock(const std::string& path) override {
      throw FileError(path, EACCES);
    }
  };
  constexpr int kStarts = 8;
  constexpr int kRounds = 10;
  const std::string program = "/opt/dunra/bin/dunra";
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    // Each round starts with no store, so all eight children race on creating it.
    std::filesystem::remove_all(dir_ / "dunra");
    std::vector<pid_t> children;
    for (int start = 0; start < kStarts; ++start) {
      // Each child builds its own file system and store; _exit skips the test framework's teardown
      // in the child, and any exception becomes exit status 1.
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        PosixFileSystem fs;
        XdgRegistryStore store(fs, dir_ / "dunra/registry.reg");
        RefusedLocks locks;
        RegistrationTargets targets{store, nullptr, &locks, dir_ / "dunra/registration.lock"};
        try {
          RegisterFileType(targets, program, {});
        } catch (...) {
          ::_exit(1);
        }
        ::_exit(0);
      }
      children.push_back(child);
    }
    int failed = 0;
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      // A child killed by a signal counts as failed, as does a nonzero exit.
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    EXPECT_EQ(failed, 0);
    // Read once every child has ended, so this checks the file the last writer left.
    EXPECT_TRUE(HoldsFileTypeRegistration(store_, program)) << StoreText();
  }
}

}  // namespace
}  // namespace dunra
