// The file-system operations the file commands rely on, behind an
// interface so that tests can fail any step on demand and another
// platform can supply its own. Every operation throws FileError on
// failure; none returns a status to be forgotten.
#ifndef DUNRA_PLATFORM_FILE_SYSTEM_H_
#define DUNRA_PLATFORM_FILE_SYSTEM_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_storage.h"

namespace dunra {

// A failed file-system step. what() is a short reason a user can read
// ("No such file or directory", "not a regular file"); the path is kept
// apart so that callers can say which file it was.
class FileError : public std::runtime_error {
 public:
  FileError(std::string path, int error_number, const std::string& reason);
  // Builds the reason from error_number (strerror).
  FileError(std::string path, int error_number);

  const std::string& path() const { return path_; }
  // The errno value, or 0 when the failure has none.
  int error_number() const { return error_number_; }

 private:
  std::string path_;
  int error_number_;
};

// Which file a name leads to, the same for every name of it (hard
// links, symlinks, folders reached through links).
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// When a file was last modified.
struct FileTime {
  int64_t seconds = 0;
  int64_t nanoseconds = 0;
  bool operator==(const FileTime&) const = default;
};

// What tells that a file changed: which file it is, its length, and when
// its content and its entry last changed. Taken when a source is opened
// and again after the last use of its bytes: any difference means the
// bytes may mix two versions of the file.
struct FileStamp {
  FileIdentity identity;
  int64_t size = 0;
  FileTime modified;
  FileTime changed;
  bool operator==(const FileStamp&) const = default;
};

// Why a source is refused when its stamp moved while it was read.
inline constexpr char kFileChanged[] = "file changed while being read";

// Throws FileError(path, EIO, kFileChanged) unless now is opened.
void RequireSameStamp(const std::string& path, const FileStamp& opened, const FileStamp& now);

// Who may use a file: what an output takes over from its source.
struct FileAccess {
  uint32_t permissions = 0;       // 0777 & mode
  std::optional<uint32_t> owner;  // user and group ids; none for a stream
  std::optional<uint32_t> group;
};

// Bytes mapped from a file rather than read: they are the file's pages,
// so what another program writes to the file while they are in use shows
// in them, and what it cuts from the file reads as zeros.
class MappedBytes {
 public:
  virtual ~MappedBytes() = default;
  // False once the file has lost any of the mapped bytes, or its stamp
  // is no longer the one it had when opened.
  virtual bool Whole() const = 0;
};

// A whole file as read, with what its open descriptor said of it: no
// second lookup by name, which could meet another file.
struct FileContent {
  ByteStorage storage;  // holds bytes, and is kept for the next read
  std::span<const uint8_t> bytes;
  // none for a stream that is not a redirected file
  std::optional<FileAccess> access;
  std::optional<FileTime> modified;      // none for a stream
  std::optional<FileIdentity> identity;  // none for a stream
  // Set when bytes are mapped (MapFileInto), not held in storage.
  std::unique_ptr<MappedBytes> mapped;
};

// False when file's bytes were mapped and the file has since lost some or
// changed: what was made from them is not the file's content.
inline bool StillWhole(const FileContent& file) {
  return file.mapped == nullptr || file.mapped->Whole();
}

// A file being written. Append either writes all of its bytes or throws;
// Close reports what a deferred write error the system may hold back.
// Destroying a file that was not closed closes it without checking.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // The file's name; empty while it has none (a temporary file may get
  // its name only on Close).
  virtual const std::string& path() const = 0;
  // Writes the pieces one after another, in one gathered write where the
  // system has it.
  virtual void Append(std::span<const std::span<const uint8_t>> pieces) = 0;
  void Append(std::span<const uint8_t> data) { Append({&data, 1}); }
  // Gives the file these permission bits (0777 & mode) and, where the
  // user may, this owner; an owner the user may not set is skipped.
  virtual void SetAccess(const FileAccess& access) = 0;
  // Sets the modification time; call it after the last Append.
  virtual void SetModified(const FileTime& modified) = 0;
  // Flushes the content to the storage device.
  virtual void Sync() = 0;
  // Leaves the flush to FileSystem::SyncDeferred, which flushes this file
  // and its name with every other file so left, once per file system.
  // Call it before the first Append, so that a failure of any later
  // write-back is seen.
  virtual void SyncLater() = 0;
  // Gives the complete file the name path and closes it, failing with
  // EEXIST, the file still open and unnamed, when path exists. Only for
  // a temporary file that has no name yet.
  virtual void CloseAs(const std::string& path) = 0;
  // Whether CloseAs can be used.
  virtual bool Unnamed() const = 0;
  // Gives an unnamed file its temporary name, path(), and leaves it open,
  // for a rename to follow at once and Close after that. Does nothing to
  // a file that has a name.
  virtual void NameForRename() {}
  // From now on an interrupted program leaves the file's name in place:
  // call it before the name may come to hold another file, or before an
  // older file leaves its place for this one.
  virtual void KeepOnInterrupt() {}
  virtual void Close() = 0;
};

// What stands under a name, the name itself not followed.
struct FileEntry {
  enum class Kind { kNone, kRegular, kSymlink, kOther };
  Kind kind = Kind::kNone;
  // The file the name leads to, links followed; none when nothing does
  // (no entry, a dangling link).
  std::optional<FileIdentity> identity;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Reads a whole regular file into file, reusing its storage when large
  // enough. Folders, FIFOs and devices are refused without blocking; a
  // file longer than max_size is refused from its length, before any of
  // it is read (error_number EFBIG). A file whose length is not known in
  // advance (shown as empty, as under /proc) is read to its end within
  // max_size.
  virtual void ReadFileInto(const std::string& path, int64_t max_size, FileContent& file) = 0;
  // As ReadFileInto, but a large file may be mapped rather than read,
  // which spares a copy and fresh memory: what is made from the bytes
  // must be checked with StillWhole before it is trusted.
  // Pure, so that a wrapper cannot leave it to a default that reads.
  virtual void MapFileInto(const std::string& path, int64_t max_size, FileContent& file) = 0;
  FileContent ReadFileContent(const std::string& path, int64_t max_size) {
    FileContent file;
    ReadFileInto(path, max_size, file);
    return file;
  }
  std::vector<uint8_t> ReadFile(const std::string& path, int64_t max_size) {
    const FileContent file = ReadFileContent(path, max_size);
    return {file.bytes.begin(), file.bytes.end()};
  }

  // Creates a new, empty file in folder (a folder part ending in its
  // delimiter, or empty for the current folder) whose unique name,
  // path(), may be given only on Close: an interrupted program leaves
  // no such file behind.
  virtual std::unique_ptr<WritableFile> NewTempFile(const std::string& folder) = 0;

  // Renames from to to, replacing a file named to.
  virtual void RenameFile(const std::string& from, const std::string& to) = 0;
  // Puts from in place of to in one step, keeping what to held instead
  // of destroying it: returns the name in to's folder that it now has, or
  // nullopt when to held nothing. Throws FileError with EOPNOTSUPP,
  // having changed nothing, where the file system cannot do it in one
  // step.
  virtual std::optional<std::string> ReplaceKeepingOld(const std::string& from,
                                                       const std::string& to) = 0;
  // Renames from to to, failing with EEXIST when to exists.
  virtual void RenameFileNoReplace(const std::string& from, const std::string& to) = 0;
  virtual void RemoveFile(const std::string& path) = 0;

  // Flushes a folder's entries (a rename in it) to the storage device.
  virtual void SyncFolder(const std::string& folder) = 0;

  // Flushes the files left to it by SyncLater, and their names, to the
  // storage device. Throws the first failure after trying them all; the
  // files are no longer held either way.
  virtual void SyncDeferred() = 0;

  // What stands under path; kNone when nothing does.
  virtual FileEntry LookUp(const std::string& path) = 0;

  // True when something of that name exists, a dangling link included.
  virtual bool Exists(const std::string& path) = 0;

  // What path names once the symbolic links of its last component are
  // followed: path itself when it is no link or does not exist; the final
  // target, existing or not, for a (chain of) link(s).
  virtual std::string FinalPath(const std::string& path) = 0;

  // Creates one folder with mode (less the process's umask). Returns
  // false when something of that name exists already.
  virtual bool MakeFolder(const std::string& path, uint32_t mode) = 0;

  // When a file's content last changed (nanoseconds since the epoch);
  // nullopt when it does not exist.
  virtual std::optional<int64_t> ModificationTime(const std::string& path) = 0;
};

// The names NewTempFile gives: the prefix, kTempNameLetters characters
// drawn from kTempNameAlphabet, the suffix.
inline constexpr std::string_view kTempNamePrefix = ".dunra-";
inline constexpr std::string_view kTempNameSuffix = ".tmp";
inline constexpr size_t kTempNameLetters = 10;
inline constexpr std::string_view kTempNameAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";

// A name NewTempFile may give: folder, then the prefix, letters drawn
// from random, the suffix. Each platform seeds its own generator.
std::string RandomTempName(const std::string& folder, std::mt19937_64& random);

// Whether name is one NewTempFile gives: what an interrupted write may
// leave behind.
bool IsTempFileName(const std::string& name);

// Removes path, if any, for cleaning up after an earlier failure: that
// one is the failure to report, so a failure here is ignored.
void RemoveFileQuietly(FileSystem& fs, const std::string& path);

}  // namespace dunra

#endif  // DUNRA_PLATFORM_FILE_SYSTEM_H_
