// Reading the registry back in tests, as the system holds it.
#ifndef DUNRA_PLATFORM_WIN32_REGISTRY_TEST_UTIL_H_
#define DUNRA_PLATFORM_WIN32_REGISTRY_TEST_UTIL_H_

#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32_text.h"

namespace dunra {

// The default value of a key under the classes root; nullopt when the key
// or the value is missing.
inline std::optional<std::string> DefaultValue(const std::wstring& key) {
  wchar_t data[1024];
  DWORD size = sizeof(data);
  DWORD type = 0;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_ANY, &type, data,
                   &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return std::nullopt;
  }
  return NarrowToUtf8(data);
}

}  // namespace dunra

#endif  // DUNRA_PLATFORM_WIN32_REGISTRY_TEST_UTIL_H_
