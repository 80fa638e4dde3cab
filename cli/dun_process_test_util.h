// Test support: runs the real dun binary in a folder, with its own HOME,
// and reads back what it left there.
#ifndef DUNRA_CLI_DUN_PROCESS_TEST_UTIL_H_
#define DUNRA_CLI_DUN_PROCESS_TEST_UTIL_H_

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace dunra::test_util {

struct ProcessResult {
  int exit_status = -1;  // -1 when killed by a signal
  std::string out;
  std::string err;
};

// Runs dun with args in folder, its standard input fed from input. HOME and
// the XDG folders point into scratch, which must exist and lie outside
// folder.
ProcessResult RunDunProcess(const std::filesystem::path& folder,
                            const std::filesystem::path& scratch,
                            const std::vector<std::string>& args, const std::string& input = "");

#ifdef _WIN32
// Runs "dun ARGUMENTS" through cmd /c in folder, as a user types it: the
// interpreter hands wildcards to dun as written.
ProcessResult RunDunInCmd(const std::filesystem::path& folder, const std::filesystem::path& scratch,
                          const std::string& arguments);
// The system's own words for a missing file, and for a missing folder.
std::string SystemNoSuchFileText();
std::string SystemNoSuchFolderText();
#endif

// The files in scratch that stand for a child's standard streams, input
// already written into the first.
struct StandardFiles {
  std::filesystem::path in, out, err;
};
StandardFiles PrepareStandardFiles(const std::filesystem::path& scratch, const std::string& input);
// The child's output and errors as it left them in files.
void CollectOutput(const StandardFiles& files, ProcessResult& result);

// A UTF-8 name as a path, and back: the names dun takes and prints are
// UTF-8 on every system.
std::filesystem::path PathFromUtf8(const std::string& name);
std::string Utf8Of(const std::filesystem::path& path);

// Every regular file below folder, by relative path in UTF-8, with its
// content.
std::map<std::string, std::string> ReadTree(const std::filesystem::path& folder);

}  // namespace dunra::test_util

#endif  // DUNRA_CLI_DUN_PROCESS_TEST_UTIL_H_
