// The file system as a window command sees it: a file that replaces
// another of different content sends that one to the trash, so that no
// content the name held is ever lost. The name holds a whole file, the
// older or the new one, at every moment. A file of the same content is
// simply replaced; everything else passes on unchanged.
#ifndef DUNRA_APP_TRASHING_FILE_SYSTEM_H_
#define DUNRA_APP_TRASHING_FILE_SYSTEM_H_

#include <set>
#include <string>

#include "platform/forwarding_file_system.h"
#include "platform/trash.h"

namespace dunra {

class TrashingFileSystem : public ForwardingFileSystem {
 public:
  TrashingFileSystem(FileSystem& real, Trash& trash) : ForwardingFileSystem(real), trash_(trash) {}

  // Throws the trash's FileError when the differing file cannot be
  // trashed; it then stays in place and from holds the new file again.
  void RenameFile(const std::string& from, const std::string& to) override;
  // Never removes a file that holds the older content of a name.
  void RemoveFile(const std::string& path) override;

 private:
  // Where the file system cannot swap two names in one step, or the
  // trash notes only where a file lies: the older file goes to the trash
  // under its own name first, then the new one takes the name.
  void TrashThenRename(const std::string& from, const std::string& to);
  // The older file, displaced to kept, goes to the trash unless to's new
  // file holds the same content.
  void DisposeOfOlder(const std::string& kept, const std::string& to);
  bool WouldLoseContent(const std::string& new_file, const std::string& old_file);

  Trash& trash_;
  std::set<std::string> keep_;  // names the older content was left under
};

}  // namespace dunra

#endif  // DUNRA_APP_TRASHING_FILE_SYSTEM_H_
