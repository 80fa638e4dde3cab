/*
 * Spawns argv[0], looked up on PATH, with the current environment, and waits for it. A program not
 * found is kNotInstalled; a spawn or wait failure, or any end but exit status 0, including death
 * by a signal, is kFailed.
 */
#include "platform/posix_tool_runner.h"

#include <errno.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace dunra {

ToolResult PosixToolRunner::Run(const std::vector<std::string>& argv) {
  if (argv.empty()) return ToolResult::kFailed;
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  const int error = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (error == ENOENT) return ToolResult::kNotInstalled;
  if (error != 0) return ToolResult::kFailed;
  int status;
  // Retried on EINTR, so a signal does not drop the child's status.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return ToolResult::kFailed;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ToolResult::kSucceeded
                                                       : ToolResult::kFailed;
}

}  // namespace dunra
