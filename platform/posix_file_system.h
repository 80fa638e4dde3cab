// FileSystem over the POSIX calls.
#ifndef DUNRA_PLATFORM_POSIX_FILE_SYSTEM_H_
#define DUNRA_PLATFORM_POSIX_FILE_SYSTEM_H_

#include <sys/types.h>

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/standard_streams.h"

namespace dunra {

// Reads the regular file fd, of opened.size bytes when its stamp opened
// was taken, into data, which has room for one byte more. Another program
// may write the file meanwhile: one that does not end there, or whose
// stamp is not opened afterwards, is refused (EIO, kFileChanged) rather
// than read torn.
void ReadUnchanged(int fd, const std::string& name, const FileStamp& opened, uint8_t* data);

// How temporary files are made: unnamed until complete where the file
// system allows it, or always named (to test the fallback).
enum class TempFiles { kUnnamedFirst, kNamedOnly };

// Whether ReplaceKeepingOld asks for the system's exchange of two names,
// or (to test file systems without it) goes straight to a hard link.
enum class Exchange { kWhereSupported, kNever };

class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(TempFiles temp_files = TempFiles::kUnnamedFirst,
                           Exchange exchange = Exchange::kWhereSupported);
  ~PosixFileSystem() override;
  PosixFileSystem(const PosixFileSystem&) = delete;
  PosixFileSystem& operator=(const PosixFileSystem&) = delete;

  void ReadFileInto(const std::string& path, int64_t max_size, FileContent& file) override;
  void MapFileInto(const std::string& path, int64_t max_size, FileContent& file) override;
  std::unique_ptr<WritableFile> NewTempFile(const std::string& folder) override;
  void RenameFile(const std::string& from, const std::string& to) override;
  std::optional<std::string> ReplaceKeepingOld(const std::string& from,
                                               const std::string& to) override;
  void RenameFileNoReplace(const std::string& from, const std::string& to) override;
  void RemoveFile(const std::string& path) override;
  void SyncFolder(const std::string& folder) override;
  void SyncDeferred() override;
  FileEntry LookUp(const std::string& path) override;
  bool Exists(const std::string& path) override;
  std::string FinalPath(const std::string& path) override;
  bool MakeFolder(const std::string& path, uint32_t mode) override;
  std::optional<int64_t> ModificationTime(const std::string& path) override;

  // For a file's SyncLater: keeps a descriptor of its file system, one
  // per file system, opened before the file was written.
  void KeepForSync(int fd, const std::string& path);

 private:
  void ReadOrMap(const std::string& path, int64_t max_size, FileContent& file, bool may_map);

  // Without the exchange: the older file gets a second name first.
  std::optional<std::string> ReplaceThroughLink(const std::string& from, const std::string& to);

  TempFiles temp_files_;
  Exchange exchange_;
  std::map<dev_t, int> deferred_;  // device -> descriptor for syncfs
};

// Standard streams over descriptors the caller keeps open.
class PosixStandardStreams : public StandardStreams {
 public:
  PosixStandardStreams(int input_fd, int output_fd);
  FileContent ReadInput(const std::string& name, int64_t max_size) override;
  std::unique_ptr<WritableFile> Output(const std::string& name) override;
  std::optional<FileIdentity> OutputIdentity() override;

 private:
  int input_fd_;
  int output_fd_;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_POSIX_FILE_SYSTEM_H_
