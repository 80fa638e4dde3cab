// The desktop's trash: where a file goes instead of being destroyed, so
// that the user can still get it back.
#ifndef DUNRA_PLATFORM_TRASH_H_
#define DUNRA_PLATFORM_TRASH_H_

#include <string>

namespace dunra {

// A file just moved to the trash, as Restore needs it.
struct TrashedFile {
  std::string original_path;
  std::string trashed_path;
  std::string info_path;  // the trash's note of where it came from; may be empty
};

class Trash {
 public:
  virtual ~Trash() = default;
  // Moves the file (a link: the link itself) at path to the trash. Throws
  // FileError; the file then stays where it was.
  virtual TrashedFile MoveToTrash(const std::string& path) = 0;
  // The same for a file that lies under another name (a temporary one)
  // than the one the user knew, noted_path, where NotesAnyPath().
  virtual TrashedFile MoveToTrashAs(const std::string& path, const std::string& noted_path) {
    (void)noted_path;
    return MoveToTrash(path);
  }
  // Whether MoveToTrashAs notes noted_path. A trash that notes only the
  // path a file lies under must take a replaced file before its
  // replacement takes the name, or a restore brings back a temporary.
  virtual bool NotesAnyPath() const { return false; }
  // Puts a file just trashed back in its place, for when what was to take
  // its place could not be put there. Throws FileError.
  virtual void Restore(const TrashedFile& file) = 0;
  // The file's place has been taken for good: drops whatever was held
  // for Restore.
  virtual void Settle(const TrashedFile& file) { (void)file; }
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_TRASH_H_
