// The freedesktop trash: the home trash ($XDG_DATA_HOME/Trash) for files
// on its file system, else the trash at the top of the file's own file
// system (an administrator's sticky $topdir/.Trash/$uid, else
// $topdir/.Trash-$uid), else the home trash by a copy. Each trashed file
// gets a unique name in files/ and a note info/<name>.trashinfo with its
// former path and the time it was trashed. Trashing into a trash first
// clears its abandoned notes (posix_trash_notes.h).
#ifndef DUNRA_PLATFORM_POSIX_TRASH_H_
#define DUNRA_PLATFORM_POSIX_TRASH_H_

#include <ctime>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/trash.h"

namespace dunra {

class PosixTrash : public Trash {
 public:
  // home_trash: $XDG_DATA_HOME/Trash; empty when there is no home.
  PosixTrash(FileSystem& fs, std::string home_trash);

  TrashedFile MoveToTrash(const std::string& path) override;
  TrashedFile MoveToTrashAs(const std::string& path, const std::string& noted_path) override;
  bool NotesAnyPath() const override { return true; }
  void Restore(const TrashedFile& file) override;

 protected:
  // The top folder of path's file system (absolute), or none when the
  // home trash is on that file system.
  virtual std::optional<std::string> OtherFileSystemTop(const std::string& path);

 private:
  TrashedFile TrashAbsolute(const std::string& path, const std::string& known_path);
  static bool IsSharedTrash(const std::string& folder);
  void MakeOwnFolder(const std::string& folder);
  void CopyContent(const FileContent& content, const std::string& to);
  // Moves (or copies) the file at path into trash under a free name made
  // from known_path's, then writes its note naming noted_path.
  TrashedFile Place(const std::string& trash, const std::string& path,
                    const std::string& known_path, const std::string& noted_path, bool copy);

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
