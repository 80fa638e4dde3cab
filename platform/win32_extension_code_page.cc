#include "platform/extension_code_page.h"

#include <windows.h>

#include "platform/win32_text.h"

namespace dunra {
namespace {

std::optional<std::wstring> FromAnsi(const std::string& bytes) {
  if (bytes.empty()) return std::wstring();
  const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(),
                                         static_cast<int>(bytes.size()), nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(),
                      static_cast<int>(bytes.size()), wide.data(), length);
  return wide;
}

}  // namespace

std::optional<std::string> ExtensionToStoredBytes(const std::string& extension) {
  const std::optional<std::wstring> wide = WidenUtf8(extension);
  if (!wide) return std::nullopt;
  if (wide->empty() || GetACP() == CP_UTF8) return extension;
  // No best fit: a character the code page lacks must not turn into a
  // look-alike that extraction would give back as another name.
  BOOL lost = FALSE;
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide->data(),
                                         static_cast<int>(wide->size()), nullptr, 0,
                                         nullptr, &lost);
  if (length <= 0 || lost) return std::nullopt;
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide->data(),
                      static_cast<int>(wide->size()), bytes.data(), length, nullptr,
                      &lost);
  if (lost) return std::nullopt;
  return bytes;
}

std::optional<std::string> ExtensionFromStoredBytes(const std::string& bytes) {
  std::optional<std::wstring> wide = FromAnsi(bytes);
  // The field's three bytes may end in the first half of a double-byte
  // character.
  if (!wide && !bytes.empty()) wide = FromAnsi(bytes.substr(0, bytes.size() - 1));
  if (!wide) return std::nullopt;
  return NarrowToUtf8(*wide);
}

}  // namespace dunra
