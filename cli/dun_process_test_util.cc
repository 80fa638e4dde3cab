/*
 * Supports tests that run dun as a child process. It converts UTF-8 names to paths and back, and
 * collects a folder's regular files into a map. It also writes the child's standard input to a
 * file in scratch and reads its output and error files back. On POSIX, RunDunProcess forks, points
 * the child's streams at those files, runs the binary and waits for it before reading what it
 * wrote.
 */
#include "cli/dun_process_test_util.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <stdexcept>

#include "platform/testing/temp_folder_test_util.h"

namespace dunra::test_util {
namespace fs = std::filesystem;

fs::path PathFromUtf8(const std::string& name) {
  // Building the path from a u8string makes the bytes read as UTF-8, whatever the locale's narrow
  // encoding is.
  return fs::path(std::u8string(name.begin(), name.end()));
}

std::string Utf8Of(const fs::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

std::map<std::string, std::string> ReadTree(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      // Keys are paths relative to folder, and the map keeps them sorted, so two trees compare
      // entry by entry.
      tree[Utf8Of(fs::relative(entry.path(), folder))] = ReadWholeFile(entry.path());
    }
  }
  return tree;
}

StandardFiles PrepareStandardFiles(const fs::path& scratch, const std::string& input) {
  StandardFiles files{scratch / "stdin", scratch / "stdout", scratch / "stderr"};
  WriteWholeFile(files.in, input);
  return files;
}

void CollectOutput(const StandardFiles& files, ProcessResult& result) {
  result.out = ReadWholeFile(files.out);
  result.err = ReadWholeFile(files.err);
}

#ifndef _WIN32  // win32_dun_process_test_util.cc starts it on Windows
ProcessResult RunDunProcess(const fs::path& folder, const fs::path& scratch,
                            const std::vector<std::string>& args, const std::string& input) {
  const StandardFiles files = PrepareStandardFiles(scratch, input);
  const fs::path home = scratch / "home";
  fs::create_directories(home);

  // execve gets only this environment, so the child inherits nothing from the test's environment,
  // and LC_ALL=C fixes the locale it runs under.
  std::vector<std::string> env_strings = {
      "HOME=" + home.string(),
      "XDG_CONFIG_HOME=" + (home / ".config").string(),
      "XDG_DATA_HOME=" + (home / ".local/share").string(),
      "PATH=/usr/bin:/bin",
      "LC_ALL=C",
  };
  std::vector<char*> env;
  // The pointers point into env_strings, which must not change or go out of scope before execve.
  for (std::string& s : env_strings) env.push_back(s.data());
  env.push_back(nullptr);
  std::vector<std::string> arg_strings = {DUN_BINARY};
  arg_strings.insert(arg_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : arg_strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int in = open(files.in.c_str(), O_RDONLY);
    const int out = open(files.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(files.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Any failure to set up the child ends it with status 127. _exit skips the destructors and
    // buffered output copied from the parent.
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(folder.c_str()) != 0) {
      _exit(127);
    }
    execve(argv[0], argv.data(), env.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) throw std::runtime_error("waitpid failed");
  ProcessResult result;
  // A child killed by a signal reports -1, as ProcessResult documents.
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  CollectOutput(files, result);
  return result;
}
#endif

}  // namespace dunra::test_util
