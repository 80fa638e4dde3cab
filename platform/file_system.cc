#include "platform/file_system.h"

#include <cerrno>
#include <string_view>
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

void RequireSameStamp(const std::string& path, const FileStamp& opened,
                      const FileStamp& now) {
  if (now != opened) throw FileError(path, EIO, kFileChanged);
}

bool IsTempFileName(const std::string& name) {
  constexpr std::string_view kPrefix = ".dunra-";
  constexpr std::string_view kSuffix = ".tmp";
  constexpr size_t kLetters = 10;
  if (name.size() != kPrefix.size() + kLetters + kSuffix.size() ||
      !name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
    return false;
  }
  for (size_t i = kPrefix.size(); i < kPrefix.size() + kLetters; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

void RemoveFileQuietly(FileSystem& fs, const std::string& path) {
  if (path.empty()) return;
  try {
    fs.RemoveFile(path);
  } catch (const FileError&) {
  }
}

}  // namespace dunra
