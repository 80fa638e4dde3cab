// The freedesktop trash: the home trash ($XDG_DATA_HOME/Trash) for files
// on its file system, else the trash at the top of the file's own file
// system ($topdir/.Trash-$uid). Each trashed file gets a unique name in
// files/ and a note info/<name>.trashinfo with its former path and the
// time it was trashed.
#ifndef DUNRA_PLATFORM_POSIX_TRASH_H_
#define DUNRA_PLATFORM_POSIX_TRASH_H_

#include <ctime>
#include <string>

#include "platform/file_system.h"
#include "platform/trash.h"

namespace dunra {

class PosixTrash : public Trash {
 public:
  // home_trash: $XDG_DATA_HOME/Trash; empty when there is no home.
  PosixTrash(FileSystem& fs, std::string home_trash);

  TrashedFile MoveToTrash(const std::string& path) override;
  TrashedFile MoveToTrashAs(const std::string& path,
                            const std::string& noted_path) override;
  void Restore(const TrashedFile& file) override;

 private:
  FileSystem& fs_;
  std::string home_trash_;
};

// Path= of a trash note: bytes other than unreserved ones and '/'
// percent-encoded.
std::string TrashInfoPath(const std::string& path);
// The whole note for a file trashed at time (local time).
std::string TrashInfoText(const std::string& path, std::time_t time);

}  // namespace dunra

#endif  // DUNRA_PLATFORM_POSIX_TRASH_H_
