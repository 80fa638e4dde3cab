// RunDunProcess on Windows: dun.exe beside the test program, started with
// its standard handles on files in scratch.
#include <windows.h>

#include <stdexcept>

#include "cli/dun_process_test_util.h"
#include "platform/testing/temp_folder_test_util.h"
#include "platform/program_path.h"
#include "platform/win32_text.h"

namespace dunra::test_util {
namespace fs = std::filesystem;
namespace {

// One argument as CommandLineToArgvW splits it back: quoted, with the
// backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument) {
  // Worked example: the argument x, backslash, quote, y comes out as a quote, x, three
  // backslashes, quote, y, closing quote. The lone backslash waits in the count, the quote then
  // gets 2*1+1 = 3 backslashes, and CommandLineToArgvW reads those back as one backslash and a
  // literal quote.
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, each waiting backslash is doubled and one more escapes the quote itself.
    // Before any other character, backslashes are literal and are written as they were.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // Trailing backslashes stand before the closing quote, so they are doubled with no extra one.
  // The argument dir plus one backslash is written with two, and the closing quote still ends the
  // argument.
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// Opens path with bInheritHandle TRUE so the child can use the handle. A write handle creates or
// truncates the file, and a read handle needs the file to exist already. Both share modes are
// granted so other opens of the same file are not refused, and any failure throws with the path.
HANDLE OpenInherited(const fs::path& path, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  const HANDLE handle =
      CreateFileW(path.wstring().c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                  write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path.string());
  return handle;
}

}  // namespace

namespace {

// dun.exe beside the test program.
std::wstring DunPath() {
  // Keeps everything up to and including the last backslash of the running program's path. With no
  // backslash, find_last_of returns npos, npos + 1 wraps to 0, and only dun.exe is left.
  const std::string program = RunningProgramPath();
  return WidePath(program.substr(0, program.find_last_of('\\') + 1) + "dun.exe");
}

// Runs the command line in folder with its standard handles on files and
// collects what it left there.
ProcessResult Run(const wchar_t* application, std::wstring command_line, const fs::path& folder,
                  const StandardFiles& files) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  // STARTF_USESTDHANDLES makes the child use the three handles set below instead of this process's
  // own.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = OpenInherited(files.in, false);
  startup.hStdOutput = OpenInherited(files.out, true);
  startup.hStdError = OpenInherited(files.err, true);
  PROCESS_INFORMATION process{};
  // bInheritHandles TRUE passes the inheritable file handles to the child. CreateProcessW may
  // write into the command-line buffer it is given, which is why command_line is taken by value
  // and passed through data().
  const bool started = CreateProcessW(application, command_line.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, folder.wstring().c_str(), &startup, &process);
  // The parent's copies are closed whether or not the child started; otherwise this process would
  // keep the standard files open for as long as it ran.
  CloseHandle(startup.hStdInput);
  CloseHandle(startup.hStdOutput);
  CloseHandle(startup.hStdError);
  if (!started) throw std::runtime_error("cannot start " + Utf8(command_line));
  ProcessResult result;
  // A child still running after 120000 ms is killed, and its exit status is not read into
  // result.exit_status.
  if (WaitForSingleObject(process.hProcess, 120000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
  } else {
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    result.exit_status = static_cast<int>(status);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Output is collected only once the child has ended or been killed and both of its handles are
  // closed.
  CollectOutput(files, result);
  return result;
}

}  // namespace

// Each argument is widened from UTF-8 and quoted so the child's argv holds exactly args. dun's
// path is both the application name and the first, quoted word of the command line, and input
// becomes the child's standard input through the prepared files.
ProcessResult RunDunProcess(const fs::path& folder, const fs::path& scratch,
                            const std::vector<std::string>& args, const std::string& input) {
  const std::wstring dun = DunPath();
  std::wstring command_line = Quoted(dun);
  for (const std::string& arg : args) command_line += L" " + Quoted(WidenUtf8(arg).value());
  return Run(dun.c_str(), command_line, folder, PrepareStandardFiles(scratch, input));
}

// The arguments go after cmd.exe /c as typed, so cmd parses them and dun sees wildcards
// unexpanded. dun's path is left unquoted, which is why a path holding a space throws instead of
// running. A null application name lets CreateProcessW find cmd.exe, and standard input is empty.
ProcessResult RunDunInCmd(const fs::path& folder, const fs::path& scratch,
                          const std::string& arguments) {
  const std::wstring dun = DunPath();
  if (dun.find(L' ') != std::wstring::npos) {
    throw std::runtime_error("dun.exe's path holds a space: " + Utf8(dun));
  }
  return Run(nullptr, L"cmd.exe /c " + dun + L" " + Wide(arguments), folder,
             PrepareStandardFiles(scratch, ""));
}

// The system's own texts for these two error codes, so tests can match dun's messages in whatever
// language the system uses.
std::string SystemNoSuchFileText() { return SystemMessage(ERROR_FILE_NOT_FOUND); }
std::string SystemNoSuchFolderText() { return SystemMessage(ERROR_PATH_NOT_FOUND); }

}  // namespace dunra::test_util
