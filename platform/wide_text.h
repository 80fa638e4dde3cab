// The program's UTF-8 texts and the UTF-16 ones of Windows' wide-character
// calls, for the platform layer and the Win32 front-end alike.
#ifndef DUNRA_PLATFORM_WIDE_TEXT_H_
#define DUNRA_PLATFORM_WIDE_TEXT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dunra {

// nullopt when text is no valid text of the code page (CP_UTF8, CP_ACP).
std::optional<std::wstring> Widen(const std::string& text, uint32_t code_page);
// nullopt when text is no valid UTF-8.
std::optional<std::wstring> WidenUtf8(const std::string& text);
// For texts shown, not names: bytes that are no UTF-8 become U+FFFD.
std::wstring Wide(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf8(std::wstring_view text);

}  // namespace dunra

#endif  // DUNRA_PLATFORM_WIDE_TEXT_H_
