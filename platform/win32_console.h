// A command-line program's side of the Windows console: its arguments in
// UTF-8, and text streams that show any name correctly in a console.
#ifndef DUNRA_PLATFORM_WIN32_CONSOLE_H_
#define DUNRA_PLATFORM_WIN32_CONSOLE_H_

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace dunra {

// The process's arguments, the program's name first, as the system split
// its wide command line, in UTF-8.
std::vector<std::string> Utf8CommandLineArguments();

enum class StandardHandle { kInput, kOutput, kError };

// True when the handle is a console window, not a file or a pipe.
bool IsConsole(StandardHandle handle);

// Puts the C runtime's standard streams in binary mode: what the program
// writes is what arrives, "\n" included.
void UseBinaryStandardStreams();

// UTF-8 text to a standard handle: on a console through the wide-character
// console call, so that no code page garbles a name; elsewhere the UTF-8
// bytes as they are. Flushed at each line's end.
class ConsoleTextStream : public std::ostream {
 public:
  explicit ConsoleTextStream(StandardHandle handle);
  ~ConsoleTextStream() override;

 private:
  std::unique_ptr<std::streambuf> buffer_;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_WIN32_CONSOLE_H_
