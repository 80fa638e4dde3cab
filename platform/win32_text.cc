/*
 * Converts between the program's UTF-8 and the system's UTF-16 text, gives long paths the "\\?\"
 * form, and turns GetLastError codes into errno values and system messages for FileError. Convert
 * underlies every widening call, WidePath builds on WidenUtf8, and Win32FileError joins
 * ErrnoFromWin32 with SystemMessage.
 */
#include "platform/win32_text.h"

#include <windows.h>

#include <cerrno>

#include "platform/file_system.h"

namespace dunra {
namespace {

// Plain paths stop at MAX_PATH (260) in all; keep room for a file name
// appended by the callers' temporary files.
constexpr size_t kLongPathFrom = 240;

// rfind starting at position 0 can only test that one position, so this is a prefix test.
bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The wide text, or nullopt when flags is MB_ERR_INVALID_CHARS and text
// is not valid in the code page.
std::optional<std::wstring> Convert(std::string_view text, uint32_t code_page, DWORD flags) {
  // Empty input returns empty text at once, because MultiByteToWideChar fails when given zero
  // length.
  if (text.empty()) return std::wstring();
  // The first call, with no buffer, only measures; the second fills a string of exactly that
  // length.
  const int length =
      MultiByteToWideChar(code_page, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(code_page, flags, text.data(), static_cast<int>(text.size()), wide.data(),
                      length);
  return wide;
}

}  // namespace

std::optional<std::wstring> Widen(const std::string& text, uint32_t code_page) {
  return Convert(text, code_page, MB_ERR_INVALID_CHARS);
}

std::optional<std::wstring> WidenUtf8(const std::string& text) { return Widen(text, CP_UTF8); }

std::wstring Wide(std::string_view text) {
  // Without MB_ERR_INVALID_CHARS, invalid bytes do not fail the conversion; any other failure
  // yields empty text.
  return Convert(text, CP_UTF8, 0).value_or(std::wstring());
}

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return std::string();
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length,
                      nullptr, nullptr);
  return narrow;
}

std::wstring WidePath(const std::string& path) {
  std::optional<std::wstring> wide = WidenUtf8(path);
  if (!wide) throw FileError(path, EINVAL, "not a valid file name");
  // A 100-character path comes back unchanged; a 300-character one is made absolute and prefixed.
  if (wide->size() < kLongPathFrom || StartsWith(*wide, L"\\\\?\\")) return *wide;
  // The prefixed form takes the path as it stands: make it absolute, with
  // '\' only and no "." or "..", first.
  const DWORD needed = GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
  // When the path cannot be expanded, the plain wide form is returned as it is.
  if (needed == 0) return *wide;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide->c_str(), needed, full.data(), nullptr);
  // A length not below needed means the second call's buffer was too small, so the plain form is
  // kept.
  if (length == 0 || length >= needed) return *wide;
  full.resize(length);
  // Paths already in device or prefixed form pass through unchanged.
  if (StartsWith(full, L"\\\\?\\") || StartsWith(full, L"\\\\.\\")) return full;
  // A share path \\server\share becomes \\?\UNC\server\share, dropping its two leading
  // backslashes.
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

int ErrnoFromWin32(uint32_t error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    default:
      return EIO;
  }
}

std::string SystemMessage(uint32_t error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) return {};
  std::wstring wide(text, length);
  LocalFree(text);
  // Trailing CR, LF and spaces are trimmed so that the message can sit inside other text.
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' ')) {
    wide.pop_back();
  }
  return Utf8(wide);
}

FileError Win32FileError(const std::string& path, uint32_t error) {
  const std::string message = SystemMessage(error);
  if (message.empty()) return FileError(path, ErrnoFromWin32(error));
  return FileError(path, ErrnoFromWin32(error), message);
}

void ThrowLastError(const std::string& path) {
  // Read before anything else, since the calls that build the error may change the last error.
  const DWORD error = GetLastError();
  throw Win32FileError(path, error);
}

}  // namespace dunra
