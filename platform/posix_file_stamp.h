// A file's identity and stamp as the system's stat gives them, the same
// for a file read and a file mapped.
#ifndef DUNRA_PLATFORM_POSIX_FILE_STAMP_H_
#define DUNRA_PLATFORM_POSIX_FILE_STAMP_H_

#include <sys/stat.h>

#include "platform/file_system.h"

namespace dunra {

inline FileIdentity IdentityOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

inline FileStamp StampOf(const struct stat& st) {
  return {IdentityOf(st),
          static_cast<int64_t>(st.st_size),
          {st.st_mtim.tv_sec, st.st_mtim.tv_nsec},
          {st.st_ctim.tv_sec, st.st_ctim.tv_nsec}};
}

}  // namespace dunra

#endif  // DUNRA_PLATFORM_POSIX_FILE_STAMP_H_
