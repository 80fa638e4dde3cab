// The boundary between the program's UTF-8 paths and texts and the
// system's wide-character calls, and the system's error codes as the
// errno values FileError carries.
#ifndef DUNRA_PLATFORM_WIN32_TEXT_H_
#define DUNRA_PLATFORM_WIN32_TEXT_H_

#include <cstdint>
#include <optional>
#include <string>

namespace dunra {

// nullopt when text is no valid text of the code page (CP_UTF8, CP_ACP).
std::optional<std::wstring> Widen(const std::string& text, uint32_t code_page);
// nullopt when text is no valid UTF-8.
std::optional<std::wstring> WidenUtf8(const std::string& text);
// Unpaired surrogates become U+FFFD.
std::string NarrowToUtf8(const std::wstring& text);

// The wide path for the file calls: with the "\\?\" prefix, after making
// it absolute, once it is too long for the plain form. Throws FileError
// (EINVAL) for a path that is no valid UTF-8.
std::wstring WidePath(const std::string& path);

// The errno value that stands for a GetLastError code.
int ErrnoFromWin32(uint32_t error);

// Throws the FileError for GetLastError(), read before anything else.
[[noreturn]] void ThrowLastError(const std::string& path);

}  // namespace dunra

#endif  // DUNRA_PLATFORM_WIN32_TEXT_H_
