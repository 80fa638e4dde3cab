// FileSystem over the Win32 wide-character calls. Paths are UTF-8; any
// name the system holds works, long ones included.
#ifndef DUNRA_PLATFORM_WIN32_FILE_SYSTEM_H_
#define DUNRA_PLATFORM_WIN32_FILE_SYSTEM_H_

#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/standard_streams.h"

namespace dunra {

class Win32FileSystem : public FileSystem {
 public:
  // A source is opened sharing reading, writing and deletion, so that a
  // file another program holds open can be read; one whose length or
  // last-write time changes while it is read is refused (EIO).
  // Files have no permission bits here: 0666, or 0444 for a read-only
  // file, and no owner. The identity is the volume's serial number and
  // the file's index on it.
  void ReadFileInto(const std::string& path, int64_t max_size, FileContent& file) override;
  // Reads: nothing is mapped on this side.
  void MapFileInto(const std::string& path, int64_t max_size, FileContent& file) override {
    ReadFileInto(path, max_size, file);
  }
  // Windows has no unnamed files: a temporary file is named from the
  // start (Unnamed() is false), and one left by a SyncLater is flushed
  // when it is closed.
  std::unique_ptr<WritableFile> NewTempFile(const std::string& folder) override;
  // Both renames write through: the new name is on disk when they return.
  void RenameFile(const std::string& from, const std::string& to) override;
  std::optional<std::string> ReplaceKeepingOld(const std::string& from,
                                               const std::string& to) override;
  void RenameFileNoReplace(const std::string& from, const std::string& to) override;
  void RemoveFile(const std::string& path) override;
  // The renames already wrote the folder through; this only checks that
  // the folder is there.
  void SyncFolder(const std::string& folder) override;
  // Nothing is left to do: each file left to it was flushed at its Close.
  void SyncDeferred() override;
  // A symbolic link or junction is kSymlink, its target's identity
  // read through it; folders and devices (NUL, COM1) are kOther.
  FileEntry LookUp(const std::string& path) override;
  bool Exists(const std::string& path) override;
  std::string FinalPath(const std::string& path) override;
  // mode is not used: a new folder takes its parent's access rules.
  bool MakeFolder(const std::string& path, uint32_t mode) override;
  std::optional<int64_t> ModificationTime(const std::string& path) override;
};

// The process's standard input and output handles, read and written as
// raw bytes: no text-mode line ends.
class Win32StandardStreams : public StandardStreams {
 public:
  FileContent ReadInput(const std::string& name, int64_t max_size) override;
  std::unique_ptr<WritableFile> Output(const std::string& name) override;
  // None: sources are read whole here, never mapped, so an output over
  // its own source needs no telling apart.
  std::optional<FileIdentity> OutputIdentity() override { return std::nullopt; }
};

// A fresh name for a temporary file in folder (a path ending in its
// delimiter, or empty for the current folder), as this file system's own.
std::string TempNameIn(const std::string& folder);

// Whether the file at path carries the read-only attribute.
bool HasReadOnlyAttribute(const std::string& path);

}  // namespace dunra

#endif  // DUNRA_PLATFORM_WIN32_FILE_SYSTEM_H_
