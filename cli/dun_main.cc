// dun: the command-line companion of the Dunra window.
#ifdef _WIN32
#include <string>
#include <vector>

#include "cli/dun_run.h"
#include "platform/ostream_text_output.h"
#include "platform/win32_console.h"
#include "platform/win32_file_system.h"
#include "platform/win32_wildcards.h"

// The arguments come from the wide command line, so that any file name
// arrives whole, and their wildcards are expanded here, as the shell
// leaves them; messages go through the console's wide calls.
int main() {
  dunra::UseBinaryStandardStreams();
  std::vector<std::string> arguments = dunra::Utf8CommandLineArguments();
  // "/?" is help in every Windows tool; after "--" it is a name.
  for (size_t i = 1; i < arguments.size() && arguments[i] != "--"; ++i) {
    if (arguments[i] == "/?") arguments[i] = "--help";
  }
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  dunra::Win32FileSystem fs;
  dunra::Win32StandardStreams streams;
  dunra::ConsoleTextStream out_stream(dunra::StandardHandle::kOutput);
  dunra::ConsoleTextStream err_stream(dunra::StandardHandle::kError);
  dunra::OstreamTextOutput out(out_stream);
  dunra::OstreamTextOutput err(err_stream);
  dunra::cli::DunEnvironment env{fs,
                                 streams,
                                 dunra::IsConsole(dunra::StandardHandle::kOutput),
                                 out,
                                 err,
                                 dunra::IsConsole(dunra::StandardHandle::kInput),
                                 dunra::MatchingFiles,
                                 dunra::HasReadOnlyAttribute};
  const int status = dunra::cli::RunDun(static_cast<int>(arguments.size()), argv.data(), env);
  return out.Flush() ? status : dunra::cli::kExitFailure;
}
#else
#include <unistd.h>

#include "cli/dun_run.h"
#include "platform/posix_file_system.h"
#include "platform/posix_text_output.h"

int main(int argc, char** argv) {
  dunra::PosixFileSystem fs;
  dunra::PosixStandardStreams streams(STDIN_FILENO, STDOUT_FILENO);
  dunra::PosixTextOutput out(STDOUT_FILENO, dunra::TextBuffering::kUntilFlush);
  dunra::PosixTextOutput err(STDERR_FILENO, dunra::TextBuffering::kLines);
  dunra::cli::DunEnvironment env{fs,  streams, ::isatty(STDOUT_FILENO) == 1,
                                 out, err,     ::isatty(STDIN_FILENO) == 1};
  const int status = dunra::cli::RunDun(argc, argv, env);
  return out.Flush() ? status : dunra::cli::kExitFailure;
}
#endif
