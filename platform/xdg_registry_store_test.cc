/*
 * Tests XdgRegistryStore on real files in a temporary folder, through a fault-injecting file
 * system that counts calls and can fail a chosen step. Each test opens keys and writes values
 * through the store. It then checks the file's exact text, what a parse of it holds, the names in
 * the folder, or the exceptions and failure reasons. Further tests cover key path resolution and
 * the choice of the default file path.
 */
#include "platform/xdg_registry_store.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>

#include "platform/testing/fake_environment.h"
#include "platform/testing/fault_injecting_file_system.h"
#include "platform/posix_file_system.h"
#include "platform/testing/temp_folder_test_util.h"

namespace dunra {
namespace {

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class XdgRegistryStoreTest : public ::testing::Test {
 protected:
  // Reads the store's file straight from the temporary folder, not through the store.
  std::string FileText() { return Text(dir_.Read("dunra/registry.reg")); }

  TempFolder dir_;
  PosixFileSystem real_;
  FaultInjectingFileSystem fs_{real_};
  // The store's folder does not exist yet; the store creates it on its first write.
  XdgRegistryStore store_{fs_, dir_ / "dunra/registry.reg"};
};

TEST_F(XdgRegistryStoreTest, CreatesFolderFileKeysAndValues) {
  store_.SetRootKey(RegistryRoot::kClassesRoot);
  ASSERT_TRUE(store_.OpenKey("\\.dun", true));
  store_.WriteString("", "DUN_auto_file");
  // Creating a deep key also writes each missing parent as its own section, as the expected text
  // shows.
  ASSERT_TRUE(store_.OpenKey("\\DUN_auto_file\\shell\\open\\command", true));
  store_.WriteString("", "\"/bin/x\" \"%1\"");
  store_.CloseKey();
  EXPECT_EQ(FileText(),
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CLASSES_ROOT\\.dun]\n@=\"DUN_auto_file\"\n\n"
            "[HKEY_CLASSES_ROOT\\DUN_auto_file]\n\n"
            "[HKEY_CLASSES_ROOT\\DUN_auto_file\\shell]\n\n"
            "[HKEY_CLASSES_ROOT\\DUN_auto_file\\shell\\open]\n\n"
            "[HKEY_CLASSES_ROOT\\DUN_auto_file\\shell\\open\\command]\n"
            "@=\"\\\"/bin/x\\\" \\\"%1\\\"\"\n\n");
  // Only the store's folder is left, with no temporary file beside it.
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"dunra"});
}

TEST_F(XdgRegistryStoreTest, OpensWithoutCreatingAndRelativeToTheCurrentKey) {
  store_.SetRootKey(RegistryRoot::kClassesRoot);
  EXPECT_FALSE(store_.OpenKey("\\a", false));
  // An open without create that fails writes nothing, not even an empty file.
  EXPECT_FALSE(fs_.Exists(store_.file_path()));
  ASSERT_TRUE(store_.OpenKey("\\a", true));
  ASSERT_TRUE(store_.OpenKey("b", true));  // below a
  store_.WriteString("v", "1");
  // Key names match regardless of case here: \A\B finds the a\b created above, and w lands beside
  // v.
  ASSERT_TRUE(store_.OpenKey("\\A\\B", false));
  store_.WriteString("w", "2");
  const RegFile file = RegFile::Parse(FileText());
  EXPECT_EQ(file.GetString("HKEY_CLASSES_ROOT\\a\\b", "v"), "1");
  EXPECT_EQ(file.GetString("HKEY_CLASSES_ROOT\\a\\b", "w"), "2");
}

TEST_F(XdgRegistryStoreTest, AFailedOpenLeavesNoKeyToWriteInto) {
  store_.SetRootKey(RegistryRoot::kClassesRoot);
  ASSERT_TRUE(store_.OpenKey("\\first", true));
  store_.WriteString("", "kept");
  const std::string before = FileText();
  // The doubled backslash makes an empty key name, so the path is refused before the file is
  // touched.
  EXPECT_FALSE(store_.OpenKey("\\bad\\\\path", true));
  EXPECT_THROW(store_.WriteString("", "meant for bad path"), RegistryError);
  EXPECT_FALSE(store_.OpenKey("\\missing", false));
  EXPECT_THROW(store_.WriteString("", "meant for missing"), RegistryError);
  // Neither refused write reached the file.
  EXPECT_EQ(FileText(), before);
}

TEST_F(XdgRegistryStoreTest, WritingWithoutAnOpenKeyIsRefusedNamingTheValue) {
  store_.SetRootKey(RegistryRoot::kClassesRoot);
  try {
    store_.WriteString("", "x");
    FAIL() << "write accepted";
  } catch (const RegistryError& error) {
    EXPECT_EQ(error.value_name(), "");
  }
}

TEST_F(XdgRegistryStoreTest, AnUnparseableFileIsAFailureAndStaysUntouched) {
  const std::string garbage = "not an export\n[HKEY_CLASSES_ROOT\\.dun]\n";
  ASSERT_EQ(::mkdir((dir_ / "dunra").c_str(), 0700), 0);
  dir_.Write("dunra/registry.reg", garbage);
  store_.SetRootKey(RegistryRoot::kClassesRoot);
  EXPECT_FALSE(store_.OpenKey("\\.dun", true));
  // The reason names the parse failure, and the file is left as it was.
  EXPECT_NE(store_.last_failure().find("not a registry export"), std::string::npos);
  EXPECT_THROW(store_.WriteString("", "DUN_auto_file"), RegistryError);
  EXPECT_EQ(FileText(), garbage);
}

TEST_F(XdgRegistryStoreTest, AStoreThatCannotBeWrittenRefusesAndKeepsTheOldFile) {
  store_.SetRootKey(RegistryRoot::kClassesRoot);
  ASSERT_TRUE(store_.OpenKey("\\.dun", true));
  store_.WriteString("", "old");
  const std::string before = FileText();
  // Each round fails one step of the temporary-file write; every round must leave the old file in
  // place and no temporary file behind.
  for (FaultStep step : {FaultStep::kCreate, FaultStep::kShortWrite, FaultStep::kSync,
                         FaultStep::kClose, FaultStep::kRename}) {
    SCOPED_TRACE(FaultStepName(step));
    fs_.FailAt(step, 0, EIO);
    try {
      store_.WriteString("", "new");
      ADD_FAILURE() << "no failure";
    } catch (const RegistryError& error) {
      // The store's own name, never an empty or temporary one.
      EXPECT_EQ(error.reason(), dir_ / "dunra/registry.reg: Input/output error");
    }
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(dir_.Names(), std::vector<std::string>{"dunra"});
  }
  // A failed key creation is a failed open.
  fs_.FailAt(FaultStep::kRename, 0, EIO);
  // The rename fails while the key creation is being saved, so the open reports failure.
  EXPECT_FALSE(store_.OpenKey("\\other", true));
  EXPECT_THROW(store_.WriteString("", "x"), RegistryError);
  EXPECT_EQ(FileText(), before);
}

// Every start writes the same values again; only a change is written, so
// that a registered store is not rewritten (nor left half-renamed by a
// crash) at each start.
TEST_F(XdgRegistryStoreTest, AValueWrittenAsItStandsRewritesNothing) {
  store_.SetRootKey(RegistryRoot::kClassesRoot);
  ASSERT_TRUE(store_.OpenKey("\\.dun", true));
  store_.WriteString("", "DUN_auto_file");
  // File creations so far; each real write creates one temporary file.
  const int writes = fs_.calls(FaultStep::kCreate);
  ASSERT_TRUE(store_.OpenKey("\\.dun", true));
  store_.WriteString("", "DUN_auto_file");
  // The text is the same as what was loaded, so Save returns before creating anything.
  EXPECT_EQ(fs_.calls(FaultStep::kCreate), writes);
  store_.WriteString("", "changed");
  EXPECT_EQ(fs_.calls(FaultStep::kCreate), writes + 1);
  EXPECT_NE(FileText().find("@=\"changed\""), std::string::npos) << FileText();
}

TEST_F(XdgRegistryStoreTest, ARewriteKeepsTheStoresModeAndWritesThroughItsLink) {
  // The user keeps the store elsewhere, private, behind a relative link.
  ASSERT_EQ(::mkdir((dir_ / "dunra").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((dir_ / "kept").c_str(), 0700), 0);
  dir_.Write("kept/registry.reg", "Windows Registry Editor Version 5.00\n");
  ASSERT_EQ(::chmod((dir_ / "kept/registry.reg").c_str(), 0600), 0);
  // The link is relative to its own folder, so the store must resolve it rather than replace it.
  ASSERT_EQ(::symlink("../kept/registry.reg", (dir_ / "dunra/registry.reg").c_str()), 0);
  store_.SetRootKey(RegistryRoot::kClassesRoot);
  ASSERT_TRUE(store_.OpenKey("\\.dun", true));
  store_.WriteString("", "DUN_auto_file");
  struct stat link, target;
  ASSERT_EQ(::lstat((dir_ / "dunra/registry.reg").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  ASSERT_EQ(::stat((dir_ / "kept/registry.reg").c_str(), &target), 0);
  // The mode read before the rewrite, 0600, carries over to the new file.
  EXPECT_EQ(target.st_mode & 0777, 0600u);
  EXPECT_NE(Text(dir_.Read("kept/registry.reg")).find("@=\"DUN_auto_file\""), std::string::npos);
}

TEST_F(XdgRegistryStoreTest, AFolderInTheWayOfTheStoreIsAFailure) {
  dir_.Write("dunra", "a file where the folder belongs");
  store_.SetRootKey(RegistryRoot::kClassesRoot);
  // A file named dunra stands where the store's folder must be created, so the key creation cannot
  // be saved.
  EXPECT_FALSE(store_.OpenKey("\\.dun", true));
  EXPECT_THROW(store_.WriteString("", "DUN_auto_file"), RegistryError);
}

TEST(ResolveKeyPathTest, AnchorsAtRootOrCurrentKeyAndRefusesEmptyParts) {
  const std::optional<std::string> none;
  const std::optional<std::string> current = "HKEY_CLASSES_ROOT\\a";
  const auto root = RegistryRoot::kClassesRoot;
  EXPECT_EQ(ResolveKeyPath(root, none, "\\.dun"), "HKEY_CLASSES_ROOT\\.dun");
  EXPECT_EQ(ResolveKeyPath(root, current, "\\x\\y"), "HKEY_CLASSES_ROOT\\x\\y");
  EXPECT_EQ(ResolveKeyPath(root, current, "b"), "HKEY_CLASSES_ROOT\\a\\b");
  EXPECT_EQ(ResolveKeyPath(root, none, "b"), "HKEY_CLASSES_ROOT\\b");
  EXPECT_EQ(ResolveKeyPath(RegistryRoot::kCurrentUser, none, "\\S"), "HKEY_CURRENT_USER\\S");
  // Empty input, a lone separator, a trailing separator and doubled separators all contain an
  // empty part and resolve to nothing.
  for (const char* bad : {"", "\\", "\\a\\", "\\a\\\\b", "\\\\a"}) {
    EXPECT_EQ(ResolveKeyPath(root, current, bad), std::nullopt) << bad;
  }
}

TEST(DefaultRegistryFilePathTest, FollowsXdgDataHomeThenHomeThenTheUserDatabase) {
  struct Case {
    std::map<std::string, std::string> variables;
    std::string user_database_home;
    std::string path;
  };
  const std::string under_home = "/home/someone/.local/share/dunra/registry.reg";
  // XDG_DATA_HOME counts only when it is absolute, then HOME when it is absolute, then the home
  // from the user database; trailing slashes are dropped.
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/data/"}, {"HOME", "/home/x"}}, "", "/data/dunra/registry.reg"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/someone"}}, "", under_home},
      {{{"XDG_DATA_HOME", "relative/data"}, {"HOME", "/home/someone/"}}, "", under_home},
      {{{"HOME", "relative"}}, "/home/someone", under_home},
      {{}, "/home/someone", under_home},
      {{}, "", ""},  // no home anywhere: no store
  };
  for (const Case& c : cases) {
    FakeEnvironment env;
    env.variables = c.variables;
    env.user_database_home = c.user_database_home;
    // A failure message names its case by the user database home.
    EXPECT_EQ(DefaultRegistryFilePath(env), c.path) << c.user_database_home;
  }
}

}  // namespace
}  // namespace dunra
