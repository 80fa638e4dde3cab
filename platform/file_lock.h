// Serialises a step between processes: one holder of a named lock at a
// time, the others waiting their turn.
#ifndef DUNRA_PLATFORM_FILE_LOCK_H_
#define DUNRA_PLATFORM_FILE_LOCK_H_

#include <memory>
#include <string>

namespace dunra {

// Held until destroyed; the system also releases it when the process ends.
class HeldLock {
 public:
  virtual ~HeldLock() = default;
};

class FileLocks {
 public:
  virtual ~FileLocks() = default;
  // Waits until this process holds the exclusive lock of the file at path,
  // creating the file and its folders when missing. Throws FileError.
  virtual std::unique_ptr<HeldLock> Lock(const std::string& path) = 0;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_FILE_LOCK_H_
