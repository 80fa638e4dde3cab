/*
 * Carries UTF-8 text to a standard handle through ConsoleBuffer, which gathers it in pending_ and
 * writes it at each line's end or flush, keeping back the bytes of a character not yet complete. A
 * console gets the text widened and written with WriteConsoleW; a file or pipe gets the bytes
 * unchanged.
 */
#include "platform/win32_console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "platform/win32_text.h"

namespace dunra {
namespace {

// Any value other than input or output, kError included, gives the standard error handle.
HANDLE HandleOf(StandardHandle handle) {
  switch (handle) {
    case StandardHandle::kInput:
      return GetStdHandle(STD_INPUT_HANDLE);
    case StandardHandle::kOutput:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case StandardHandle::kError:
      break;
  }
  return GetStdHandle(STD_ERROR_HANDLE);
}

// How many bytes at the end of text begin a UTF-8 sequence still missing
// its continuation bytes: they wait for the next write.
size_t IncompleteTail(const std::string& text) {
  // Looks back at most three bytes for the nearest lead byte: "caf\xc3" ends in 0xC3, a two-byte
  // lead found one byte back, so 1 is returned and "caf" can go out now. A complete four-byte
  // sequence ends in three continuation bytes and gives 0.
  for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const unsigned char c = static_cast<unsigned char>(text[text.size() - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

// No put area is ever set, so each single character reaches overflow and each block reaches
// xsputn, both straight into pending_.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(StandardHandle handle)
      : handle_(HandleOf(handle)), console_(IsConsole(handle)) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? 0 : c;
    pending_ += traits_type::to_char_type(c);
    if (c == '\n' && sync() != 0) return traits_type::eof();
    return c;
  }

  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending_.append(text, static_cast<size_t>(count));
    // Returning 0 tells the stream that the write failed, which sets its badbit.
    if (pending_.find('\n') != std::string::npos && sync() != 0) return 0;
    return count;
  }

  int sync() override {
    const size_t complete = pending_.size() - IncompleteTail(pending_);
    if (complete == 0) return 0;
    const std::string text = pending_.substr(0, complete);
    pending_.erase(0, complete);
    return Write(text) ? 0 : -1;
  }

 private:
  bool Write(const std::string& text) {
    if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return false;
    if (console_) {
      const std::wstring wide = Widen(text, CP_UTF8).value_or(WidenBytes(text));
      DWORD written = 0;
      return WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written,
                           nullptr) != 0;
    }
    size_t done = 0;
    while (done < text.size()) {
      DWORD put = 0;
      // WriteFile may take only part of the text; the loop resumes where it stopped, and zero
      // bytes taken counts as failure rather than looping forever.
      if (!WriteFile(handle_, text.data() + done, static_cast<DWORD>(text.size() - done), &put,
                     nullptr) ||
          put == 0) {
        return false;
      }
      done += put;
    }
    return true;
  }

  // Bytes that are no UTF-8 (a name's raw bytes) shown one character each.
  static std::wstring WidenBytes(const std::string& text) {
    std::wstring wide;
    for (const char c : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return wide;
  }

  HANDLE handle_;
  bool console_;
  std::string pending_;
};

}  // namespace

std::vector<std::string> Utf8CommandLineArguments() {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

bool IsConsole(StandardHandle handle) {
  DWORD mode = 0;
  // GetConsoleMode succeeds only for a console handle, so a handle redirected to a file or a pipe
  // reads as no console.
  return GetConsoleMode(HandleOf(handle), &mode) != 0;
}

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

ConsoleTextStream::ConsoleTextStream(StandardHandle handle)
    : std::ostream(nullptr), buffer_(std::make_unique<ConsoleBuffer>(handle)) {
  // Attached only here: while the base is being built, buffer_ does not exist yet, so the base
  // starts with no buffer.
  rdbuf(buffer_.get());
}

// Writes what the last line left in pending_, such as text with no final newline.
ConsoleTextStream::~ConsoleTextStream() { flush(); }

}  // namespace dunra
