// dun: the command-line companion of the Dunra window.
#ifdef _WIN32
#include <string>
#include <vector>

#include "cli/dun_run.h"
#include "platform/win32_console.h"
#include "platform/win32_file_system.h"
#include "platform/win32_wildcards.h"

// The arguments come from the wide command line, so that any file name
// arrives whole, and their wildcards are expanded here, as the shell
// leaves them; messages go through the console's wide calls.
int main() {
  dunra::UseBinaryStandardStreams();
  const std::vector<std::string> arguments = dunra::Utf8CommandLineArguments();
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  dunra::Win32FileSystem fs;
  dunra::Win32StandardStreams streams;
  dunra::ConsoleTextStream out(dunra::StandardHandle::kOutput);
  dunra::ConsoleTextStream err(dunra::StandardHandle::kError);
  dunra::cli::DunEnvironment env{
      fs, streams, dunra::IsConsole(dunra::StandardHandle::kOutput), out, err,
      dunra::IsConsole(dunra::StandardHandle::kInput), dunra::MatchingFiles};
  const int status =
      dunra::cli::RunDun(static_cast<int>(arguments.size()), argv.data(), env);
  out.flush();
  return out ? status : dunra::cli::kExitFailure;
}
#else
#include <unistd.h>

#include <iostream>

#include "cli/dun_run.h"
#include "platform/posix_file_system.h"

int main(int argc, char** argv) {
  dunra::PosixFileSystem fs;
  dunra::PosixStandardStreams streams(STDIN_FILENO, STDOUT_FILENO);
  dunra::cli::DunEnvironment env{fs, streams, ::isatty(STDOUT_FILENO) == 1,
                                 std::cout, std::cerr,
                                 ::isatty(STDIN_FILENO) == 1};
  const int status = dunra::cli::RunDun(argc, argv, env);
  std::cout.flush();
  return std::cout ? status : dunra::cli::kExitFailure;
}
#endif
