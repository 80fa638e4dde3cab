/*
 * Trashes a file by renaming it into folder under the next number (0, then 1), throwing refusal's
 * errno first when it is set; Restore renames it back.
 */
#include "platform/fake_trash.h"

#include <cstdio>

#include "platform/file_system.h"

namespace dunra {

TrashedFile FakeTrash::MoveToTrash(const std::string& path) {
  if (refusal != 0) throw FileError(path, refusal);
  const std::string to = folder / std::to_string(trashed.size());
  if (std::rename(path.c_str(), to.c_str()) != 0) throw FileError(path, errno);
  trashed.push_back(path);
  return TrashedFile{path, to, ""};
}

void FakeTrash::Restore(const TrashedFile& file) {
  if (std::rename(file.trashed_path.c_str(), file.original_path.c_str()) != 0) {
    throw FileError(file.original_path, errno);
  }
}

}  // namespace dunra
