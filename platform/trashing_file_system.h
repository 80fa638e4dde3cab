// The file system as a window command sees it: replacing a file whose
// content differs from the new one first moves that file to the trash,
// and puts it back when the replacing rename fails. A file of the same
// content is simply replaced; everything else passes on unchanged.
#ifndef DUNRA_PLATFORM_TRASHING_FILE_SYSTEM_H_
#define DUNRA_PLATFORM_TRASHING_FILE_SYSTEM_H_

#include "platform/forwarding_file_system.h"
#include "platform/trash.h"

namespace dunra {

class TrashingFileSystem : public ForwardingFileSystem {
 public:
  TrashingFileSystem(FileSystem& real, Trash& trash)
      : ForwardingFileSystem(real), trash_(trash) {}

  // Throws the trash's FileError when the differing file cannot be
  // trashed; it then stays in place.
  void RenameFile(const std::string& from, const std::string& to) override;

 private:
  bool WouldLoseContent(const std::string& new_file, const std::string& old_file);

  Trash& trash_;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_TRASHING_FILE_SYSTEM_H_
