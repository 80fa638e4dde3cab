// The Recycle Bin as the window commands' trash.
#ifndef DUNRA_PLATFORM_WIN32_TRASH_H_
#define DUNRA_PLATFORM_WIN32_TRASH_H_

#include "platform/trash.h"

namespace dunra {

// The bin notes only the path it is given, so a file goes there under its
// own name; a second name for it stays in its folder until Settle, since
// the bin gives a program no way back.
class Win32Trash : public Trash {
 public:
  // Refuses, the file left in place, where the file would not be recycled
  // but deleted for good.
  TrashedFile MoveToTrash(const std::string& path) override;
  // Gives the file its name back from its second name; the bin keeps a
  // copy for the user.
  void Restore(const TrashedFile& file) override;
  void Settle(const TrashedFile& file) override;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_WIN32_TRASH_H_
