#include "platform/win32_registry_store.h"

#include <windows.h>
#include <shlobj.h>

#include <optional>

#include "platform/win32_text.h"

namespace dunra {
namespace {

// Where a root's key paths start. File types go to the user's own half
// of HKEY_CLASSES_ROOT, which the system merges in ahead of the machine's:
// a new key in the machine's half needs an elevated process.
struct RootKey {
  HKEY key;
  const wchar_t* prefix;
};

RootKey RootKeyOf(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::kClassesRoot:
      return {HKEY_CURRENT_USER, L"Software\\Classes\\"};
    case RegistryRoot::kCurrentUser:
      break;
  }
  return {HKEY_CURRENT_USER, L""};
}

// A path relative to its base with no empty component, else nullopt.
std::optional<std::wstring> SubKeyPath(std::string_view path) {
  if (path.empty() || path.back() == '\\' || path.find("\\\\") != std::string_view::npos) {
    return std::nullopt;
  }
  return WidenUtf8(std::string(path));
}

}  // namespace

Win32RegistryStore::~Win32RegistryStore() { CloseKey(); }

void Win32RegistryStore::SetRootKey(RegistryRoot root) {
  CloseKey();
  root_ = root;
}

bool Win32RegistryStore::OpenKey(const std::string& path, bool can_create) {
  std::string_view relative = path;
  HKEY base = static_cast<HKEY>(current_key_);
  if (!relative.empty() && relative.front() == '\\') {
    relative.remove_prefix(1);
    base = nullptr;
  }
  std::optional<std::wstring> sub_key = SubKeyPath(relative);
  if (base == nullptr) {
    const RootKey root = RootKeyOf(root_);
    base = root.key;
    if (sub_key) sub_key->insert(0, root.prefix);
  }
  HKEY opened = nullptr;
  LSTATUS status = ERROR_INVALID_NAME;
  if (sub_key) {
    status = can_create
                 ? RegCreateKeyExW(base, sub_key->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_READ | KEY_WRITE, nullptr, &opened, nullptr)
                 : RegOpenKeyExW(base, sub_key->c_str(), 0, KEY_READ | KEY_WRITE, &opened);
  }
  // Success or not, the key opened before is done with: after a failure
  // no key is current, so that the next write fails rather than landing
  // in the wrong key.
  if (current_key_ != nullptr) RegCloseKey(static_cast<HKEY>(current_key_));
  current_key_ = status == ERROR_SUCCESS ? opened : nullptr;
  return status == ERROR_SUCCESS;
}

void Win32RegistryStore::WriteString(const std::string& name, const std::string& data) {
  const std::optional<std::wstring> wide_name = WidenUtf8(name);
  const std::optional<std::wstring> wide_data = WidenUtf8(data);
  if (current_key_ == nullptr || !wide_name || !wide_data) throw RegistryError(name);
  const DWORD bytes = static_cast<DWORD>((wide_data->size() + 1) * sizeof(wchar_t));
  if (RegSetValueExW(static_cast<HKEY>(current_key_), wide_name->c_str(), 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(wide_data->c_str()), bytes) != ERROR_SUCCESS) {
    throw RegistryError(name);
  }
  written_since_notice_ = true;
}

void Win32RegistryStore::CloseKey() {
  if (current_key_ != nullptr) {
    RegCloseKey(static_cast<HKEY>(current_key_));
    current_key_ = nullptr;
  }
  if (written_since_notice_) {
    written_since_notice_ = false;
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  }
}

}  // namespace dunra
