/*
 * Trashes a file by renaming it into the fake's own folder under its sequence number ("0", "1" and
 * so on), and restores it by renaming it back. The before_move hook runs even for moves that are
 * then refused.
 */
#include "platform/testing/fake_trash.h"

#include <cstdio>

#include "platform/file_system.h"

namespace dunra {

TrashedFile FakeTrash::MoveToTrash(const std::string& path) { return MoveToTrashAs(path, path); }

TrashedFile FakeTrash::MoveToTrashAs(const std::string& path, const std::string& noted_path) {
  if (before_move) before_move(path);
  if (refusal != 0) throw FileError(path, refusal);
  const std::string to = folder / std::to_string(trashed.size());
  if (std::rename(path.c_str(), to.c_str()) != 0) throw FileError(path, errno);
  // trashed grows only after the rename succeeds, so a failed move does not use up a number.
  trashed.push_back(noted_path);
  return TrashedFile{path, to, ""};
}

void FakeTrash::Restore(const TrashedFile& file) {
  if (std::rename(file.trashed_path.c_str(), file.original_path.c_str()) != 0) {
    throw FileError(file.original_path, errno);
  }
}

}  // namespace dunra
