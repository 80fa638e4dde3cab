#include "platform/extension_code_page.h"

#include <windows.h>

#include "platform/win32_text.h"

namespace dunra {

std::optional<std::string> ExtensionToStoredBytes(const std::string& extension) {
  const std::optional<std::wstring> wide = WidenUtf8(extension);
  if (!wide) return std::nullopt;
  if (wide->empty() || GetACP() == CP_UTF8) return extension;
  // No best fit: a character the code page lacks must not turn into a
  // look-alike that extraction would give back as another name.
  BOOL lost = FALSE;
  const int length =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide->data(),
                          static_cast<int>(wide->size()), nullptr, 0, nullptr, &lost);
  if (length <= 0 || lost) return std::nullopt;
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide->data(), static_cast<int>(wide->size()),
                      bytes.data(), length, nullptr, &lost);
  if (lost) return std::nullopt;
  return bytes;
}

std::optional<std::string> ExtensionFromStoredBytes(const std::string& bytes) {
  std::optional<std::wstring> wide = Widen(bytes, CP_ACP);
  // The field's three bytes may end in the first half of a double-byte
  // character.
  if (!wide && !bytes.empty()) wide = Widen(bytes.substr(0, bytes.size() - 1), CP_ACP);
  if (!wide) return std::nullopt;
  return Utf8(*wide);
}

}  // namespace dunra
