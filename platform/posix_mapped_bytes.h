// Read-only mappings of files that another program may shorten while
// they are in use. Touching a page the file no longer has would end the
// program with SIGBUS; here the signal puts zeros in its place instead
// and marks the mapping, so that the reader can finish and be told.
#ifndef DUNRA_PLATFORM_POSIX_MAPPED_BYTES_H_
#define DUNRA_PLATFORM_POSIX_MAPPED_BYTES_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/file_system.h"

namespace dunra {

// Maps the first opened.size (> 0) bytes of the regular file fd, whose
// stamp when opened was opened, and sets data to them. nullptr, with
// nothing mapped, when the mapping cannot be made or guarded: the caller
// then reads the file.
std::unique_ptr<MappedBytes> MapGuarded(int fd, const FileStamp& opened, const uint8_t** data);

}  // namespace dunra

#endif  // DUNRA_PLATFORM_POSIX_MAPPED_BYTES_H_
