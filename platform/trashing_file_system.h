// The file system as a window command sees it: replacing a file whose
// content differs from the new one first moves that file to the trash,
// and puts it back when the replacing rename fails. A file of the same
// content is simply replaced; everything else passes on unchanged.
#ifndef DUNRA_PLATFORM_TRASHING_FILE_SYSTEM_H_
#define DUNRA_PLATFORM_TRASHING_FILE_SYSTEM_H_

#include "platform/file_system.h"
#include "platform/trash.h"

namespace dunra {

class TrashingFileSystem : public FileSystem {
 public:
  TrashingFileSystem(FileSystem& real, Trash& trash) : real_(real), trash_(trash) {}

  void ReadFileInto(const std::string& path, int64_t max_size,
                    FileContent& file) override {
    real_.ReadFileInto(path, max_size, file);
  }
  std::unique_ptr<WritableFile> NewTempFile(const std::string& folder) override {
    return real_.NewTempFile(folder);
  }
  // Throws the trash's FileError when the differing file cannot be
  // trashed; it then stays in place.
  void RenameFile(const std::string& from, const std::string& to) override;
  void RenameFileNoReplace(const std::string& from, const std::string& to) override {
    real_.RenameFileNoReplace(from, to);
  }
  void RemoveFile(const std::string& path) override { real_.RemoveFile(path); }
  void SyncFolder(const std::string& folder) override { real_.SyncFolder(folder); }
  void SyncDeferred() override { real_.SyncDeferred(); }
  FileEntry LookUp(const std::string& path) override { return real_.LookUp(path); }
  bool Exists(const std::string& path) override { return real_.Exists(path); }
  std::string FinalPath(const std::string& path) override { return real_.FinalPath(path); }
  bool MakeFolder(const std::string& path, uint32_t mode) override {
    return real_.MakeFolder(path, mode);
  }
  std::optional<int64_t> ModificationTime(const std::string& path) override {
    return real_.ModificationTime(path);
  }

 private:
  bool WouldLoseContent(const std::string& new_file, const std::string& old_file);

  FileSystem& real_;
  Trash& trash_;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_TRASHING_FILE_SYSTEM_H_
