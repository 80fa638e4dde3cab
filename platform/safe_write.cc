#include "platform/safe_write.h"

#include <cerrno>
#include <memory>

#include "platform/file_name.h"

namespace dunra {
namespace {

// Gives an unnamed file its final name straight away, which fails when
// the name is taken. True when it did.
bool TryNameWithoutReplacing(WritableFile& file, const std::string& path, ExistingFile existing) {
  try {
    file.CloseAs(path);
    return true;
  } catch (const FileError& e) {
    if (e.error_number() != EEXIST || existing == ExistingFile::kKeep) throw;
    return false;
  }
}

}  // namespace

void WriteFileSafely(FileSystem& fs, const std::string& path,
                     std::span<const std::span<const uint8_t>> pieces,
                     const SafeWriteOptions& options) {
  const std::string folder = ExtractFilePath(path);
  const bool deferred = options.durability == Durability::kSyncLater;
  std::unique_ptr<WritableFile> file;
  bool naming = false;
  bool renamed = false;  // the temporary name is gone, or holds another file
  try {
    file = fs.NewTempFile(folder);
    // Before any content: a private source's content is never readable
    // by others, not even for a moment.
    if (options.access) file->SetAccess(*options.access);
    if (deferred) file->SyncLater();
    file->Append(pieces);
    if (options.modified) file->SetModified(*options.modified);
    if (!deferred) file->Sync();
    if (options.before_naming) options.before_naming();
    // From here a failure may concern the output's own name or where an
    // older file goes, and names what it concerns.
    naming = true;
    if (!file->Unnamed() || !TryNameWithoutReplacing(*file, path, options.existing)) {
      // An older file is replaced only by content already on disk.
      if (deferred) file->Sync();
      // An unnamed file gets its name right before the rename and is
      // closed after it: a crash can strand it only in between.
      const bool close_after = file->Unnamed();
      if (close_after) {
        file->NameForRename();
      } else {
        file->Close();
      }
      if (options.existing == ExistingFile::kReplace) {
        // Once the older file may stand under the temporary name, or be
        // on its way to the trash, an interrupt must not remove it.
        file->KeepOnInterrupt();
        fs.RenameFile(file->path(), path);
      } else {
        fs.RenameFileNoReplace(file->path(), path);
      }
      renamed = true;
      // The temporary name is gone: a failure now is the output's.
      naming = false;
      if (close_after) file->Close();
    }
  } catch (const FileError& error) {
    const std::string temp_path = file && !renamed ? file->path() : std::string();
    // An unnamed file (no path yet) goes with its descriptor.
    RemoveFileQuietly(fs, temp_path);
    // The user knows the file by its final name, not by a temporary one
    // that may never have had a name at all.
    if (!naming || error.path().empty() || error.path() == temp_path) {
      throw FileError(path, error.error_number(), error.what());
    }
    throw;
  } catch (...) {
    if (file && !renamed) RemoveFileQuietly(fs, file->path());
    throw;
  }
  file.reset();          // in place: no name left for a signal to remove
  if (deferred) return;  // the name is flushed with the file
  // The new file is complete and in place; making its name durable is
  // worth trying, but a folder that cannot be flushed loses nothing,
  // unless the caller is about to remove the content's other copy.
  try {
    fs.SyncFolder(folder);
  } catch (const FileError& e) {
    if (options.durability == Durability::kSyncNowAndName) {
      throw NameNotFlushed(path, e.error_number());
    }
  }
}

}  // namespace dunra
