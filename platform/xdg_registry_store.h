// A RegistryStore kept in one file of registry export text, for systems
// without a registry. Every key creation and value write (or, between
// BeginChanges and CommitChanges, all of them together) reads the file
// afresh and replaces it whole through a temporary file and a rename, so
// that a crash never leaves half a file and keys and values written by
// others stay as they are. A file that cannot be read or parsed is never
// overwritten: opening a key then fails, and so does the write after it.
#ifndef DUNRA_PLATFORM_XDG_REGISTRY_STORE_H_
#define DUNRA_PLATFORM_XDG_REGISTRY_STORE_H_

#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/registry_store.h"
#include "reg_export/reg_file.h"

namespace dunra {

// $XDG_DATA_HOME/dunra/registry.reg, or under ~/.local/share; empty when
// there is no home folder.
std::string DefaultRegistryFilePath(const Environment& env = Environment::Default());

class XdgRegistryStore : public RegistryStore {
 public:
  XdgRegistryStore(FileSystem& fs, std::string file_path);

  void SetRootKey(RegistryRoot root) override;
  bool OpenKey(const std::string& path, bool can_create) override;
  void WriteString(const std::string& name, const std::string& data) override;
  void CloseKey() override;
  void BeginChanges() override;
  void CommitChanges() override;
  void DropChanges() override;
  // The temporary files of the store's own folder (.dunra-*.tmp).
  void RemoveLeftovers() override;
  // Read afresh: another process's rewrite may have replaced the file.
  bool HoldsString(RegistryRoot root, const std::string& path, const std::string& name,
                   const std::string& data) override;

  const std::string& file_path() const { return file_path_; }
  // Why the last failed operation failed, for diagnostics.
  const std::string& last_failure() const { return last_failure_; }

 private:
  // A missing file is an empty registry. Notes the file's mode for Save.
  std::optional<RegFile> Load();
  // Writes what Load read, changed; nothing when the text is the same.
  bool Save(const RegFile& file);
  // The registry to change: the changes held since BeginChanges, loaded
  // once, or else the file afresh. Null when it cannot be loaded.
  RegFile* Edit();
  // Saves an edited registry, unless changes are being held.
  bool Store(const RegFile& file);

  FileSystem& fs_;
  const std::string file_path_;
  RegistryRoot root_ = RegistryRoot::kCurrentUser;
  std::optional<std::string> current_key_;
  std::string last_failure_;
  std::optional<FileAccess> access_;        // of the file as last loaded
  std::optional<std::string> loaded_text_;  // none when there was no file
  bool holding_changes_ = false;
  std::optional<RegFile> edited_;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_XDG_REGISTRY_STORE_H_
