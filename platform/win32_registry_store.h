// The RegistryStore over the Windows registry. The classes root is the
// user's own, HKEY_CURRENT_USER\Software\Classes, which a standard
// account may write; a registration for the whole machine stays as it is
// and is overridden for this user. Once values have been written, closing
// the key tells the shell that file associations changed, so that it
// picks up the new icon and open command.
#ifndef DUNRA_PLATFORM_WIN32_REGISTRY_STORE_H_
#define DUNRA_PLATFORM_WIN32_REGISTRY_STORE_H_

#include <string>

#include "platform/registry_store.h"

namespace dunra {

class Win32RegistryStore : public RegistryStore {
 public:
  Win32RegistryStore() = default;
  ~Win32RegistryStore() override;
  Win32RegistryStore(const Win32RegistryStore&) = delete;
  Win32RegistryStore& operator=(const Win32RegistryStore&) = delete;

  void SetRootKey(RegistryRoot root) override;
  bool OpenKey(const std::string& path, bool can_create) override;
  void WriteString(const std::string& name, const std::string& data) override;
  void CloseKey() override;

 private:
  RegistryRoot root_ = RegistryRoot::kCurrentUser;
  void* current_key_ = nullptr;  // HKEY
  bool written_since_notice_ = false;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_WIN32_REGISTRY_STORE_H_
