// FileSystem over the POSIX calls.
#ifndef DUNRA_PLATFORM_POSIX_FILE_SYSTEM_H_
#define DUNRA_PLATFORM_POSIX_FILE_SYSTEM_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/standard_streams.h"

namespace dunra {

// How temporary files are made: unnamed until complete where the file
// system allows it, or always named (to test the fallback).
enum class TempFiles { kUnnamedFirst, kNamedOnly };

class PosixFileSystem : public FileSystem {
 public:
  explicit PosixFileSystem(TempFiles temp_files = TempFiles::kUnnamedFirst);

  FileContent ReadFileContent(const std::string& path,
                              int64_t max_size) override;
  std::unique_ptr<WritableFile> NewTempFile(const std::string& folder) override;
  void RenameFile(const std::string& from, const std::string& to) override;
  void RenameFileNoReplace(const std::string& from,
                           const std::string& to) override;
  void RemoveFile(const std::string& path) override;
  void SyncFolder(const std::string& folder) override;
  FileEntry LookUp(const std::string& path) override;
  bool Exists(const std::string& path) override;
  std::string FinalPath(const std::string& path) override;
  bool MakeFolder(const std::string& path, uint32_t mode) override;
  std::optional<int64_t> ModificationTime(const std::string& path) override;

 private:
  TempFiles temp_files_;
};

// Standard streams over descriptors the caller keeps open.
class PosixStandardStreams : public StandardStreams {
 public:
  PosixStandardStreams(int input_fd, int output_fd);
  FileContent ReadInput(const std::string& name, int64_t max_size) override;
  std::unique_ptr<WritableFile> Output(const std::string& name) override;

 private:
  int input_fd_;
  int output_fd_;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_POSIX_FILE_SYSTEM_H_
