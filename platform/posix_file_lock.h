// FileLocks over flock(2) on a file that is never removed, so that every
// process locks the same file.
#ifndef DUNRA_PLATFORM_POSIX_FILE_LOCK_H_
#define DUNRA_PLATFORM_POSIX_FILE_LOCK_H_

#include "platform/file_lock.h"
#include "platform/file_system.h"

namespace dunra {

class PosixFileLocks : public FileLocks {
 public:
  // Folders are made through fs.
  explicit PosixFileLocks(FileSystem& fs) : fs_(fs) {}
  std::unique_ptr<HeldLock> Lock(const std::string& path) override;

 private:
  FileSystem& fs_;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_POSIX_FILE_LOCK_H_
