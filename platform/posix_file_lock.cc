/*
 * Takes an exclusive flock on a lock file, creating the file and its folders as needed. It returns
 * a hold that keeps the descriptor, and with it the lock, until the hold is destroyed.
 */
#include "platform/posix_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_name.h"
#include "platform/xdg_dirs.h"

namespace dunra {
namespace {

class FlockHold : public HeldLock {
 public:
  explicit FlockHold(int fd) : fd_(fd) {}
  ~FlockHold() override { ::close(fd_); }  // closing releases the lock

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<HeldLock> PosixFileLocks::Lock(const std::string& path) {
  MakeFolders(fs_, ExtractFilePath(path));
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw FileError(path, errno);
  // Waits until the lock is free, retrying when a signal interrupts the wait. errno is saved
  // before close can change it.
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd);
    throw FileError(path, error);
  }
  return std::make_unique<FlockHold>(fd);
}

}  // namespace dunra
