#include "platform/file_system.h"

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

uint8_t* FileContent::Reserve(size_t count) {
  if (capacity < count || !storage) {
    // Dropped first: the old storage and the new are never held at once.
    storage.reset();
    capacity = 0;
    storage = std::make_unique_for_overwrite<uint8_t[]>(count == 0 ? 1 : count);
    capacity = count;
  }
  return storage.get();
}

}  // namespace dunra
