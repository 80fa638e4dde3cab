#include "platform/file_system.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace dunra {

FileError::FileError(std::string path, int error_number,
                     const std::string& reason)
    : std::runtime_error(reason),
      path_(std::move(path)),
      error_number_(error_number) {}

FileError::FileError(std::string path, int error_number)
    : FileError(std::move(path), error_number, std::strerror(error_number)) {}

void RequireSameStamp(const std::string& path, const FileStamp& opened,
                      const FileStamp& now) {
  if (now != opened) throw FileError(path, EIO, kFileChanged);
}

void RemoveFileQuietly(FileSystem& fs, const std::string& path) {
  if (path.empty()) return;
  try {
    fs.RemoveFile(path);
  } catch (const FileError&) {
  }
}

}  // namespace dunra
