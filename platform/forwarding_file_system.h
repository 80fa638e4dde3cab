// A FileSystem that passes every call to another one: the base for file
// systems that change a few of its steps and leave the rest as they are.
#ifndef DUNRA_PLATFORM_FORWARDING_FILE_SYSTEM_H_
#define DUNRA_PLATFORM_FORWARDING_FILE_SYSTEM_H_

#include "platform/file_system.h"

namespace dunra {

// Each override passes its arguments unchanged to target_ and returns its result, letting any
// exception through. A subclass overrides only the steps it alters.
class ForwardingFileSystem : public FileSystem {
 public:
  // Holds a reference only, so target must outlive this file system; nothing here owns or copies
  // it.
  explicit ForwardingFileSystem(FileSystem& target) : target_(target) {}

  void ReadFileInto(const std::string& path, int64_t max_size, FileContent& file) override {
    target_.ReadFileInto(path, max_size, file);
  }
  // Forwarded, so a target that maps large files still maps them when reached through this
  // wrapper.
  void MapFileInto(const std::string& path, int64_t max_size, FileContent& file) override {
    target_.MapFileInto(path, max_size, file);
  }
  // The WritableFile comes straight from the target, so its SyncLater records the file with the
  // target, whose SyncDeferred is reached through the forwarding below.
  std::unique_ptr<WritableFile> NewTempFile(const std::string& folder) override {
    return target_.NewTempFile(folder);
  }
  void RenameFile(const std::string& from, const std::string& to) override {
    target_.RenameFile(from, to);
  }
  std::optional<std::string> ReplaceKeepingOld(const std::string& from,
                                               const std::string& to) override {
    return target_.ReplaceKeepingOld(from, to);
  }
  void RenameFileNoReplace(const std::string& from, const std::string& to) override {
    target_.RenameFileNoReplace(from, to);
  }
  void RemoveFile(const std::string& path) override { target_.RemoveFile(path); }
  void SyncFolder(const std::string& folder) override { target_.SyncFolder(folder); }
  void SyncDeferred() override { target_.SyncDeferred(); }
  FileEntry LookUp(const std::string& path) override { return target_.LookUp(path); }
  bool Exists(const std::string& path) override { return target_.Exists(path); }
  std::string FinalPath(const std::string& path) override { return target_.FinalPath(path); }
  bool MakeFolder(const std::string& path, uint32_t mode) override {
    return target_.MakeFolder(path, mode);
  }
  std::optional<int64_t> ModificationTime(const std::string& path) override {
    return target_.ModificationTime(path);
  }

 protected:
  // For subclasses that override a step but still need the wrapped file system, for example to
  // call it before or after their own work.
  FileSystem& target() { return target_; }

 private:
  FileSystem& target_;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_FORWARDING_FILE_SYSTEM_H_
