#include "app/trashing_file_system.h"

#include <cerrno>
#include <limits>
#include <optional>

namespace dunra {

void TrashingFileSystem::RenameFile(const std::string& from, const std::string& to) {
  if (!trash_.NotesAnyPath()) return TrashThenRename(from, to);
  std::optional<std::string> kept;
  try {
    kept = target().ReplaceKeepingOld(from, to);
  } catch (const FileError& error) {
    if (error.error_number() != EOPNOTSUPP) throw;
    return TrashThenRename(from, to);
  }
  if (!kept) return;
  try {
    DisposeOfOlder(*kept, to);
  } catch (...) {
    // The older file takes its name back. The new one, under from or a
    // name of the swap's own, is then removed as a failed write's is.
    try {
      const std::optional<std::string> fresh = target().ReplaceKeepingOld(*kept, to);
      // Left over, it holds a copy of what a name holds.
      if (fresh && *fresh != from) RemoveFileQuietly(target(), *fresh);
    } catch (const FileError&) {
      // The new file stays in place and the older one under kept, where
      // nothing may remove it.
      keep_.insert(*kept);
    }
    throw;
  }
}

void TrashingFileSystem::RemoveFile(const std::string& path) {
  if (keep_.contains(path)) throw FileError(path, EBUSY, "holds an older file");
  target().RemoveFile(path);
}

void TrashingFileSystem::DisposeOfOlder(const std::string& kept, const std::string& to) {
  // A swap would put a folder saved under the name meanwhile in the
  // trash, where a rename never put one.
  if (target().LookUp(kept).kind == FileEntry::Kind::kOther) {
    throw FileError(to, EISDIR);
  }
  if (WouldLoseContent(to, kept)) {
    trash_.MoveToTrashAs(kept, to);
    return;
  }
  RemoveFileQuietly(target(), kept);  // left over, it equals the new file
}

void TrashingFileSystem::TrashThenRename(const std::string& from, const std::string& to) {
  // Only "no such file" means there is nothing to keep.
  const FileEntry entry = target().LookUp(to);
  std::optional<TrashedFile> trashed;
  if (entry.kind != FileEntry::Kind::kNone && WouldLoseContent(from, to)) {
    trashed = trash_.MoveToTrash(to);
  }
  if (!trashed) return target().RenameFile(from, to);
  try {
    // The name was emptied a moment ago: whatever took it since stays.
    target().RenameFileNoReplace(from, to);
  } catch (...) {
    try {
      trash_.Restore(*trashed);
    } catch (const FileError&) {
      // It stays in the trash, where the user can still restore it.
    }
    throw;
  }
  trash_.Settle(*trashed);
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
