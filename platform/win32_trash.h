// The Recycle Bin as the window commands' trash.
#ifndef DUNRA_PLATFORM_WIN32_TRASH_H_
#define DUNRA_PLATFORM_WIN32_TRASH_H_

#include "platform/trash.h"

namespace dunra {

class Win32Trash : public Trash {
 public:
  // Refuses, the file left in place, where the file would not be recycled
  // but deleted for good.
  TrashedFile MoveToTrash(const std::string& path) override;
  // The Recycle Bin gives no way back to a program: the file stays there
  // for the user to restore, and this throws to say it is not in place.
  void Restore(const TrashedFile& file) override;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_WIN32_TRASH_H_
