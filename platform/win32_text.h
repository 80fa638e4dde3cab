// The program's UTF-8 paths as the system's wide-character calls take
// them, and the system's error codes as the errno values FileError
// carries.
#ifndef DUNRA_PLATFORM_WIN32_TEXT_H_
#define DUNRA_PLATFORM_WIN32_TEXT_H_

#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "platform/wide_text.h"

namespace dunra {

// The wide path for the file calls: with the "\\?\" prefix, after making
// it absolute, once it is too long for the plain form. Throws FileError
// (EINVAL) for a path that is no valid UTF-8.
std::wstring WidePath(const std::string& path);

// The errno value that stands for a GetLastError code.
int ErrnoFromWin32(uint32_t error);

// The system's own message for a GetLastError code, in the user's
// language, as UTF-8 without its closing line break; empty when the
// system has none.
std::string SystemMessage(uint32_t error);

// The FileError for a GetLastError code: its errno value, and the
// system's message as its reason where there is one.
FileError Win32FileError(const std::string& path, uint32_t error);

// Throws the FileError for GetLastError(), read before anything else.
[[noreturn]] void ThrowLastError(const std::string& path);

}  // namespace dunra

#endif  // DUNRA_PLATFORM_WIN32_TEXT_H_
