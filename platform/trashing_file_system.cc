#include "platform/trashing_file_system.h"

#include <cerrno>
#include <limits>
#include <optional>

namespace dunra {

void TrashingFileSystem::RenameFile(const std::string& from, const std::string& to) {
  std::optional<TrashedFile> trashed;
  if (target().Exists(to) && WouldLoseContent(from, to)) trashed = trash_.MoveToTrash(to);
  try {
    target().RenameFile(from, to);
  } catch (...) {
    if (trashed) trash_.Restore(*trashed);
    throw;
  }
}

// A folder is not replaced by a rename at all, so it needs no trash.
bool TrashingFileSystem::WouldLoseContent(const std::string& new_file,
                                          const std::string& old_file) {
  const std::vector<uint8_t> fresh =
      target().ReadFile(new_file, std::numeric_limits<int64_t>::max());
  try {
    return target().ReadFile(old_file, static_cast<int64_t>(fresh.size())) != fresh;
  } catch (const FileError& error) {
    return error.error_number() != EISDIR;  // longer, unreadable, special
  }
}

}  // namespace dunra
