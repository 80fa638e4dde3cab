/*
 * Builds FileError values, compares file stamps, and makes and recognises random temporary names.
 * RandomTempName and IsTempFileName share the prefix, letter count, alphabet and suffix constants,
 * so any name the first returns passes the second.
 */
#include "platform/file_system.h"

#include <cerrno>
#include <string_view>
#include <utility>

#include "platform/errno_reason.h"

namespace dunra {

FileError::FileError(std::string path, int error_number, const std::string& reason)
    : std::runtime_error(reason), path_(std::move(path)), error_number_(error_number) {}

FileError::FileError(std::string path, int error_number)
    : FileError(std::move(path), error_number, ErrnoReason(error_number)) {}

void RequireSameStamp(const std::string& path, const FileStamp& opened, const FileStamp& now) {
  // A difference in any field of the stamp counts as a change: identity, size or either time. The
  // reason given is the fixed kFileChanged text rather than one built from EIO.
  if (now != opened) throw FileError(path, EIO, kFileChanged);
}

std::string RandomTempName(const std::string& folder, std::mt19937_64& random) {
  std::string name = folder + std::string(kTempNamePrefix);
  for (size_t i = 0; i < kTempNameLetters; ++i) {
    // The modulo keeps each draw inside the 36-letter alphabet: a draw of 40, for example, picks
    // index 4, which is '4'.
    name += kTempNameAlphabet[random() % kTempNameAlphabet.size()];
  }
  return name + std::string(kTempNameSuffix);
}

bool IsTempFileName(const std::string& name) {
  if (name.size() != kTempNamePrefix.size() + kTempNameLetters + kTempNameSuffix.size() ||
      !name.starts_with(kTempNamePrefix) || !name.ends_with(kTempNameSuffix)) {
    return false;
  }
  const std::string_view letters =
      std::string_view(name).substr(kTempNamePrefix.size(), kTempNameLetters);
  return letters.find_first_not_of(kTempNameAlphabet) == std::string_view::npos;
}

void RemoveFileQuietly(FileSystem& fs, const std::string& path) {
  if (path.empty()) return;
  try {
    fs.RemoveFile(path);
  } catch (const FileError&) {
  }
}

}  // namespace dunra
