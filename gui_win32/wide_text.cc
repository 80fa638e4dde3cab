/*
 * Converts text between UTF-8 and UTF-16 with the Win32 code-page calls. Each direction makes two
 * calls: one measures the result's length, and the other writes into a buffer of exactly that
 * size.
 */
#include "gui_win32/wide_text.h"

#include "gui_win32/windows_api.h"

namespace dunra {

std::wstring Wide(std::string_view text) {
  // Empty input returns at once, because the conversion calls fail when given a length of zero.
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()),
                                       nullptr, 0);
  std::wstring wide(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
  return wide;
}

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string narrow(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(),
                      size, nullptr, nullptr);
  return narrow;
}

}  // namespace dunra
