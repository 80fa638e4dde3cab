// A Trash for tests: moves trashed files into a folder of the test's own,
// remembers what it trashed, and refuses on demand.
#ifndef DUNRA_PLATFORM_TESTING_FAKE_TRASH_H_
#define DUNRA_PLATFORM_TESTING_FAKE_TRASH_H_

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/temp_folder_test_util.h"
#include "platform/trash.h"

namespace dunra {

class FakeTrash : public Trash {
 public:
  TrashedFile MoveToTrash(const std::string& path) override;
  TrashedFile MoveToTrashAs(const std::string& path, const std::string& noted_path) override;
  bool NotesAnyPath() const override { return notes_any_path; }
  void Restore(const TrashedFile& file) override;
  void Settle(const TrashedFile& file) override { settled.push_back(file.original_path); }

  // Refused with this errno while it is not 0.
  int refusal = 0;
  // False as for the Recycle Bin, which notes only where a file lay.
  bool notes_any_path = true;
  std::vector<std::string> settled;  // original paths given to Settle
  std::vector<std::string> trashed;  // the paths noted, in order
  // Runs before each move, with the path of the file about to move.
  std::function<void(const std::string&)> before_move;
  TempFolder folder;  // where trashed files lie
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_TESTING_FAKE_TRASH_H_
