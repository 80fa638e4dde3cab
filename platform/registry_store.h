// The system's registry of file types, as far as the file-type
// registration needs it: a root key, keys opened (and created) by path,
// and string values written into the key opened last.
#ifndef DUNRA_PLATFORM_REGISTRY_STORE_H_
#define DUNRA_PLATFORM_REGISTRY_STORE_H_

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dunra {

// A refused write of the named value. The reason (which file, which
// system error) is kept for the terminal.
class RegistryError : public std::runtime_error {
 public:
  explicit RegistryError(const std::string& value_name, std::string reason = "");
  const std::string& value_name() const { return value_name_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string value_name_;
  std::string reason_;
};

enum class RegistryRoot {
  kCurrentUser,  // where a store starts
  kClassesRoot,  // file types
};

// The hive's name as key paths in an export spell it.
std::string_view RegistryRootName(RegistryRoot root);

class RegistryStore {
 public:
  virtual ~RegistryStore() = default;

  // Selects the hive that key paths beginning with '\' are taken from.
  // Closes the current key.
  virtual void SetRootKey(RegistryRoot root) = 0;

  // Opens the key at path: "\a\b" from the root, "a\b" from the current
  // key (from the root when none is open). With can_create, the key and
  // the missing keys on its path are created. On success the key becomes
  // the current one; on failure no key is current any more, so that a
  // following write fails instead of landing in the key opened before.
  virtual bool OpenKey(const std::string& path, bool can_create) = 0;

  // Sets the current key's value name ("" is the default value) to data,
  // as a string. Throws RegistryError when the write is refused, or when
  // no key is current.
  virtual void WriteString(const std::string& name, const std::string& data) = 0;

  // Closes the current key; a store with none open is left as it is.
  virtual void CloseKey() = 0;

  // A store that rewrites itself whole holds the keys and values written
  // after BeginChanges and writes them in one rewrite at CommitChanges,
  // which throws RegistryError (value name "") when that is refused;
  // DropChanges forgets them. A store that writes each value by itself
  // does nothing here.
  virtual void BeginChanges() {}
  virtual void CommitChanges() {}
  virtual void DropChanges() {}

  // Called by the only writer of the store (under the registration's
  // lock): removes what an interrupted rewrite left beside the store.
  virtual void RemoveLeftovers() {}

  // Whether the key at path (from root) holds name = data now. A store
  // whose writes another writer cannot undo holds what it was given.
  virtual bool HoldsString(RegistryRoot root, const std::string& path, const std::string& name,
                           const std::string& data) {
    (void)root, (void)path, (void)name, (void)data;
    return true;
  }
};

// The full path ("HKEY_CLASSES_ROOT\a\b") that OpenKey(path) names, given
// the root and the current key's full path; nullopt when path holds an
// empty component ("a\\b", a trailing '\', or nothing at all).
std::optional<std::string> ResolveKeyPath(RegistryRoot root,
                                          const std::optional<std::string>& current_key,
                                          std::string_view path);

}  // namespace dunra

#endif  // DUNRA_PLATFORM_REGISTRY_STORE_H_
