// A Trash for tests: moves trashed files into a folder of the test's own,
// remembers what it trashed, and refuses on demand.
#ifndef DUNRA_PLATFORM_FAKE_TRASH_H_
#define DUNRA_PLATFORM_FAKE_TRASH_H_

#include <string>
#include <vector>

#include "platform/temp_folder_test_util.h"
#include "platform/trash.h"

namespace dunra {

class FakeTrash : public Trash {
 public:
  TrashedFile MoveToTrash(const std::string& path) override;
  void Restore(const TrashedFile& file) override;

  // Refused with this errno while it is not 0.
  int refusal = 0;
  std::vector<std::string> trashed;  // original paths, in order
  TempFolder folder;                 // where trashed files lie
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_FAKE_TRASH_H_
