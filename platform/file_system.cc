#include "platform/file_system.h"

#include <utility>

#include "platform/errno_reason.h"

namespace dunra {

FileError::FileError(std::string path, int error_number,
                     const std::string& reason)
    : std::runtime_error(reason),
      path_(std::move(path)),
      error_number_(error_number) {}

FileError::FileError(std::string path, int error_number)
    : FileError(std::move(path), error_number, ErrnoReason(error_number)) {}

void RemoveFileQuietly(FileSystem& fs, const std::string& path) {
  if (path.empty()) return;
  try {
    fs.RemoveFile(path);
  } catch (const FileError&) {
  }
}

}  // namespace dunra
