// The program's UTF-8 texts and the window system's UTF-16 ones.
#ifndef DUNRA_GUI_WIN32_WIDE_TEXT_H_
#define DUNRA_GUI_WIN32_WIDE_TEXT_H_

#include <string>
#include <string_view>

namespace dunra {

// Bytes that are no UTF-8 become U+FFFD.
std::wstring Wide(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf8(std::wstring_view text);

}  // namespace dunra

#endif  // DUNRA_GUI_WIN32_WIDE_TEXT_H_
