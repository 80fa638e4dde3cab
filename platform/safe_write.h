// Writing a file so that a failure never costs the user an older file of
// that name: the content goes to a temporary file in the same folder,
// every write is checked, and the file takes the name only when complete.
// An older file of the name is replaced only by a file already flushed to
// disk. On any failure the temporary file is removed and an older file
// stays exactly as it was.
#ifndef DUNRA_PLATFORM_SAFE_WRITE_H_
#define DUNRA_PLATFORM_SAFE_WRITE_H_

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

#include "platform/file_system.h"

namespace dunra {

enum class ExistingFile {
  kReplace,  // an older file of the name is replaced
  kKeep,     // an older file makes the write fail with EEXIST
};

enum class Durability {
  // Flushed before it takes the name, and the name after.
  kSyncNow,
  // A file that replaces nothing is left to FileSystem::SyncDeferred: if
  // the machine stops first, no older data is lost. One that replaces an
  // older file is still flushed before it takes the name.
  kSyncLater,
  // As kSyncNow, but a folder that cannot be flushed fails the write with
  // NameNotFlushed: for a caller that removes the only other copy next.
  kSyncNowAndName,
};

// The new file is complete and in place under its name, but the name may
// not be on disk: its folder could not be flushed.
class NameNotFlushed : public FileError {
 public:
  using FileError::FileError;
};

struct SafeWriteOptions {
  ExistingFile existing = ExistingFile::kReplace;
  Durability durability = Durability::kSyncNow;
  // Set: the file gets these permission bits and owner before any content
  // is written (pass the source's, so that an output is never more open
  // than what it was made from). None: a new file's.
  std::optional<FileAccess> access;
  // Set: the file's modification time.
  std::optional<FileTime> modified;
  // Set: called once the content is written, before the file takes its
  // name; what it throws abandons the write. For content still read from
  // a source's mapped pages while it was written.
  std::function<void()> before_naming = nullptr;
};

// Writes the pieces, in order and in one gathered write, as the whole
// content of path. Throws the FileError of the step that failed. The name
// may be the file the content was read from: it is replaced only by the
// complete new file.
void WriteFileSafely(FileSystem& fs, const std::string& path,
                     std::span<const std::span<const uint8_t>> pieces,
                     const SafeWriteOptions& options = {});
inline void WriteFileSafely(FileSystem& fs, const std::string& path,
                            std::initializer_list<std::span<const uint8_t>> pieces,
                            const SafeWriteOptions& options = {}) {
  WriteFileSafely(fs, path, {pieces.begin(), pieces.size()}, options);
}

}  // namespace dunra

#endif  // DUNRA_PLATFORM_SAFE_WRITE_H_
