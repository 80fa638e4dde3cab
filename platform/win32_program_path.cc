#include "platform/program_path.h"

#include <windows.h>

#include "platform/win32_text.h"

namespace dunra {

std::string RunningProgramPath() {
  // The call cuts the path to the buffer without saying by how much: grow
  // the buffer until the path fits with room to spare. A cut path would
  // register an open command that runs nothing.
  std::wstring buffer(MAX_PATH, L'\0');
  while (buffer.size() <= 32768) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::string();
    if (length < buffer.size()) {
      buffer.resize(length);
      return Utf8(buffer);
    }
    buffer.resize(buffer.size() * 2);
  }
  return std::string();
}

}  // namespace dunra
