/*
 * Checks RegisterXdgFileType against real files in a temporary folder, with a fault-injecting file
 * system wrapped around the POSIX one and a fake runner in place of the database tools. Each test
 * registers the sample type one or more times. It then reads back the written package, entry and
 * icon, counts file creations, or checks which refreshers ran and in what order. Later tests cover
 * the installed-entry lookup, the quoting of the Exec line and the parsing of XDG_DATA_DIRS.
 */
#include "platform/xdg_file_type.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "platform/testing/fake_environment.h"
#include "platform/testing/fault_injecting_file_system.h"
#include "platform/posix_file_system.h"
#include "platform/testing/temp_folder_test_util.h"
#include "platform/xdg_dirs.h"

namespace dunra {
namespace {

// Turns bytes into text, so file contents can be compared with string literals.
std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Plays the refreshers: records each run and, when it succeeds, writes the
// database file the real one would.
class FakeToolRunner : public ToolRunner {
 public:
  // Records argv before looking at the result, so failed runs and runs of tools that are not
  // installed still show up in runs.
  ToolResult Run(const std::vector<std::string>& argv) override {
    runs.push_back(argv);
    if (result != ToolResult::kSucceeded) return result;
    // argv[0] is the tool and argv[1] its folder; writing the cache there makes the database newer
    // than its sources, which keeps the next registration from refreshing again.
    const char* cache = argv[0] == "update-mime-database" ? "/mime.cache" : "/mimeinfo.cache";
    WriteWholeFile(argv[1] + cache, "database");
    return result;
  }
  std::vector<std::vector<std::string>> runs;
  ToolResult result = ToolResult::kSucceeded;
};

// The comment holds characters that XML must escape, there is a translated comment, and the
// program path has a space, so the written texts show both the escaping and the quoting.
DesktopFileType SampleType() {
  return DesktopFileType{
      .mime_type = "application/x-sample",
      .glob = "*.smp",
      .comment = "Sample <&> file",
      .translated_comments = {{"ja", "見本"}},
      .application_id = "sample",
      .application_name = "Sample",
      .program_path = "/opt/sample app/sample",
      .icon_png = {0x89, 'P', 'N', 'G'},
      .installed_entry_id = "org.example.Sample",
  };
}

class XdgFileTypeTest : public ::testing::Test {
 protected:
  static void WriteWithFolders(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    WriteWholeFile(path, content);
  }
  std::vector<std::string> Register() {
    return RegisterXdgFileType(fs_, tools_, data_home_, data_dirs_, type_);
  }
  // Reads through the unwrapped file system, so these checks are not counted as calls and cannot
  // meet injected faults; each read is capped at 1 << 20 bytes.
  std::string Read(const std::string& path) { return Text(real_.ReadFile(path, 1 << 20)); }
  // The inode tells a file left in place apart from one replaced by a new file; it is 0 when the
  // file is missing.
  ino_t Inode(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  }

  TempFolder dir_;
  PosixFileSystem real_;
  // The code under test goes through fs_, so its calls are counted and can be made to fail.
  FaultInjectingFileSystem fs_{real_};
  FakeToolRunner tools_;
  const std::string data_home_ = dir_ / "data";
  // Two system data folders, searched in this order for an installed entry.
  std::vector<std::string> data_dirs_ = {dir_ / "other/share", dir_ / "usr/share"};
  DesktopFileType type_ = SampleType();
};

TEST_F(XdgFileTypeTest, WritesPackageEntryAndIconThenRefreshesBothDatabases) {
  Register();
  EXPECT_EQ(Read(dir_ / "data/mime/packages/sample.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"application/x-sample\">\n"
            "    <comment>Sample &lt;&amp;&gt; file</comment>\n"
            "    <comment xml:lang=\"ja\">見本</comment>\n"
            "    <icon name=\"application-x-sample\"/>\n"
            "    <glob pattern=\"*.smp\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n");
  EXPECT_EQ(Read(dir_ / "data/applications/sample.desktop"),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Sample\n"
            "TryExec=/opt/sample app/sample\n"
            "Exec=\"/opt/sample app/sample\" %f\n"
            "Icon=application-x-sample\n"
            "MimeType=application/x-sample;\n"
            "Terminal=false\n"
            "NoDisplay=true\n");
  EXPECT_EQ(Read(dir_ / "data/icons/hicolor/32x32/mimetypes/application-x-sample.png"), "\x89PNG");
  const std::vector<std::vector<std::string>> expected = {
      {"update-mime-database", dir_ / "data/mime"},
      {"update-desktop-database", dir_ / "data/applications"},
  };
  // The mime database is refreshed before the desktop database, each on its own folder below
  // data_home.
  EXPECT_EQ(tools_.runs, expected);
}

TEST_F(XdgFileTypeTest, AnUnchangedTypeWritesNothingAndRefreshesNothing) {
  Register();
  const std::string entry = DesktopEntryPath(data_home_, type_);
  const ino_t inode = Inode(entry);
  tools_.runs.clear();
  Register();
  EXPECT_TRUE(tools_.runs.empty());
  EXPECT_EQ(Inode(entry), inode);  // not even replaced by an equal copy
  // All three creations come from the first registration, one each for the package, the entry and
  // the icon. The fake refreshers write their caches around fs_, so those are not counted, and the
  // second registration adds none.
  EXPECT_EQ(fs_.calls(FaultStep::kCreate), 3);
}

TEST_F(XdgFileTypeTest, AMovedProgramRewritesOnlyTheEntryAndItsDatabase) {
  Register();
  tools_.runs.clear();
  type_.program_path = "/elsewhere/sample";
  Register();
  // Only the desktop entry's text depends on program_path, so the package and icon stay as they
  // are and the mime database is not refreshed.
  ASSERT_EQ(tools_.runs.size(), 1u);
  EXPECT_EQ(tools_.runs[0][0], "update-desktop-database");
  EXPECT_NE(Read(DesktopEntryPath(data_home_, type_)).find("Exec=\"/elsewhere/sample\" %f\n"),
            std::string::npos);
}

TEST_F(XdgFileTypeTest, AFailedRefreshIsReportedAndOwedUntilItSucceeds) {
  tools_.result = ToolResult::kFailed;
  // Both failures are reported, in the order the tools run, and neither one stops the
  // registration.
  EXPECT_EQ(Register(), (std::vector<std::string>{
                            "update-mime-database failed on " + data_home_ + "/mime",
                            "update-desktop-database failed on " + data_home_ + "/applications"}));
  // As when another start's refresher collided with ours: the databases
  // look newer than their sources, yet the failed refresh is still owed.
  WriteWholeFile(data_home_ + "/mime/mime.cache", "database");
  WriteWholeFile(data_home_ + "/applications/mimeinfo.cache", "database");
  tools_.result = ToolResult::kSucceeded;
  tools_.runs.clear();
  // The owed notes force both refreshes even though the caches look current; once the refreshes
  // succeed the notes are gone, so the third registration runs nothing.
  EXPECT_TRUE(Register().empty());
  EXPECT_EQ(tools_.runs.size(), 2u);
  tools_.runs.clear();
  Register();
  EXPECT_TRUE(tools_.runs.empty());
}

TEST_F(XdgFileTypeTest, MissingRefreshersAreSkipped) {
  tools_.result = ToolResult::kNotInstalled;
  // A tool that is not installed counts neither as a failure nor as a reason to stop writing
  // files.
  EXPECT_TRUE(Register().empty());
  EXPECT_TRUE(real_.Exists(DesktopEntryPath(data_home_, type_)));
}

TEST_F(XdgFileTypeTest, AFileThatCannotBeWrittenIsAnError) {
  fs_.FailAt(FaultStep::kClose, 1, EIO);  // naming the package, after the icon
  EXPECT_THROW(Register(), FileError);
  // The write fails before any refresher runs.
  EXPECT_TRUE(tools_.runs.empty());
  fs_.FailAt(FaultStep::kMakeFolder, 0, EACCES);  // folders go through the seam too
  EXPECT_THROW(Register(), FileError);
  WriteWholeFile(dir_ / "blocked", "a file where a folder belongs");
  // Here data_home is itself a file, so creating folders below it fails without any injected
  // fault.
  EXPECT_THROW((void)RegisterXdgFileType(fs_, tools_, dir_ / "blocked", {}, type_), FileError);
}

// An installed copy: <prefix>/bin/sample links to the program, and
// <prefix>/share/applications holds the package's entry.
TEST_F(XdgFileTypeTest, AnInstalledEntryOfTheSameProgramStaysTheDefault) {
  const std::string prefix = dir_ / "usr";
  WriteWithFolders(prefix + "/lib/sample/sample", "program");
  std::filesystem::create_directories(prefix + "/bin");
  // The bin link points at lib/sample/sample, so only a program at that real path counts as the
  // installed program.
  ASSERT_EQ(::symlink("../lib/sample/sample", (prefix + "/bin/sample").c_str()), 0);
  WriteWithFolders(prefix + "/share/applications/org.example.Sample.desktop", "[Desktop Entry]\n");

  // Run from elsewhere (a build folder), the per-user entry opens that copy.
  type_.program_path = dir_ / "build/sample";
  WriteWithFolders(type_.program_path, "another copy");
  Register();
  // The build copy is not what usr/bin/sample links to, so no installed entry applies and the
  // per-user entry is written.
  EXPECT_TRUE(InstalledEntryPath(fs_, data_dirs_, type_).empty());
  EXPECT_TRUE(real_.Exists(DesktopEntryPath(data_home_, type_)));

  // The installed copy's start takes that entry away, and refreshes once.
  type_.program_path = prefix + "/lib/sample/sample";
  tools_.runs.clear();
  Register();
  EXPECT_EQ(InstalledEntryPath(fs_, data_dirs_, type_),
            prefix + "/share/applications/org.example.Sample.desktop");
  EXPECT_FALSE(real_.Exists(DesktopEntryPath(data_home_, type_)));
  EXPECT_TRUE(real_.Exists(MimePackagePath(data_home_, type_)));
  const std::vector<std::vector<std::string>> expected = {
      {"update-desktop-database", dir_ / "data/applications"}};
  // Removing the per-user entry changes only the applications folder; the package and icon are
  // unchanged, so the mime database is left alone.
  EXPECT_EQ(tools_.runs, expected);
  tools_.runs.clear();
  Register();
  // With the entry already gone and nothing owed, a repeated start does nothing.
  EXPECT_TRUE(tools_.runs.empty());

  // An entry whose prefix holds another program is not ours.
  data_dirs_ = {dir_ / "other/share"};
  WriteWithFolders(dir_ / "other/share/applications/org.example.Sample.desktop", "");
  WriteWithFolders(dir_ / "other/bin/sample", "not our program");
  // Only other/share is searched now, and its bin/sample is a different file, so the entry there
  // is not taken.
  EXPECT_TRUE(InstalledEntryPath(fs_, data_dirs_, type_).empty());
}

TEST(DesktopExecLineTest, QuotesThePathAsTheExecKeyNeeds) {
  const std::map<std::string, std::string> cases = {
      {"/usr/bin/dunra", "\"/usr/bin/dunra\" %f"},
      {"/my tools/dunra", "\"/my tools/dunra\" %f"},
      {"/a\"b/$HOME/`x`/c\\d", "\"/a\\\"b/\\$HOME/\\`x\\`/c\\\\d\" %f"},
      {"/100%/dunra", "\"/100%%/dunra\" %f"},
  };
  for (const auto& [path, line] : cases) EXPECT_EQ(DesktopExecLine(path), line) << path;
}

TEST(DesktopEntryTextTest, EscapesTheExecLineAgainAsAStringValue) {
  DesktopFileType type = SampleType();
  type.program_path = "/a\\b/dunra";
  // \ becomes \\ for the quoting, and each of those \\ for the file.
  EXPECT_NE(DesktopEntryText(type).find("Exec=\"/a\\\\\\\\b/dunra\" %f\n"), std::string::npos);
}

TEST(XdgDataDirsTest, TakesTheAbsoluteFoldersInOrderElseTheDefaults) {
  const std::vector<std::string> defaults = {"/usr/local/share", "/usr/share"};
  const std::map<std::string, std::vector<std::string>> cases = {
      {"/opt/x/share/:/usr/share", {"/opt/x/share", "/usr/share"}},
      {"relative:/a::/b/", {"/a", "/b"}},
      {"", defaults},
      {"relative", defaults},
  };
  for (const auto& [value, dirs] : cases) {
    FakeEnvironment env;
    env.variables = {{"XDG_DATA_DIRS", value}};
    // Relative entries and empty parts are dropped and trailing slashes are trimmed; when nothing
    // absolute is left, the defaults are used, the same as when the variable is unset.
    EXPECT_EQ(XdgDataDirs(env), dirs) << value;
  }
  EXPECT_EQ(XdgDataDirs(FakeEnvironment{}), defaults);
}

}  // namespace
}  // namespace dunra
