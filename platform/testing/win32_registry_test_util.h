// Reading the registry back in tests, as the system holds it, and a
// process in which the machine-wide half refuses every write.
#ifndef DUNRA_PLATFORM_TESTING_WIN32_REGISTRY_TEST_UTIL_H_
#define DUNRA_PLATFORM_TESTING_WIN32_REGISTRY_TEST_UTIL_H_

#include <windows.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "platform/win32_text.h"

namespace dunra {

inline const std::wstring kUserClasses = L"Software\\Classes\\";

// The default value of a key under the user's classes; nullopt when the
// key or the value is missing.
inline std::optional<std::string> DefaultValue(const std::wstring& key) {
  wchar_t data[1024];
  DWORD size = sizeof(data);
  DWORD type = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, (kUserClasses + key).c_str(), nullptr, RRF_RT_ANY, &type,
                   data, &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return std::nullopt;
  }
  return Utf8(data);
}

// Whether the machine's classes hold the key.
inline bool MachineClassesHave(const std::wstring& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (kUserClasses + key).c_str(), 0, KEY_READ, &opened) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(opened);
  return true;
}

// Removes the keys from the user's classes and the machine's.
inline void RemoveClassKeys(std::initializer_list<const wchar_t*> keys) {
  for (const wchar_t* key : keys) {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      const std::wstring path = kUserClasses + key;
      RegDeleteTreeW(root, path.c_str());
      RegDeleteKeyW(root, path.c_str());
    }
  }
}

// While it lives, HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT refuse every
// write in this process, as they do on Windows for a standard account or
// an administrator's process that is not elevated; Wine would allow them.
// Both stand for a key that is gone, which takes no new keys or values.
class MachineWideWritesRefused {
 public:
  MachineWideWritesRefused() {
    const wchar_t* name = L"Software\\dunra_test_refusing";
    RegCreateKeyExW(HKEY_CURRENT_USER, name, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                    nullptr, &gone_, nullptr);
    RegDeleteKeyW(HKEY_CURRENT_USER, name);
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, gone_);
    RegOverridePredefKey(HKEY_CLASSES_ROOT, gone_);
  }
  ~MachineWideWritesRefused() {
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegCloseKey(gone_);
  }
  MachineWideWritesRefused(const MachineWideWritesRefused&) = delete;
  MachineWideWritesRefused& operator=(const MachineWideWritesRefused&) = delete;

  // Whether a machine-wide write is refused now, as it should be.
  static bool Holds() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, L"dunra_test_machine_wide", 0, nullptr, 0, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
      return true;
    }
    RegCloseKey(key);
    RegDeleteKeyW(HKEY_CLASSES_ROOT, L"dunra_test_machine_wide");
    return false;
  }

 private:
  HKEY gone_ = nullptr;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_TESTING_WIN32_REGISTRY_TEST_UTIL_H_
