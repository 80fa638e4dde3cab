// Names of temporary files that a program ended by SIGINT, SIGTERM or
// SIGHUP must not leave behind. The handler removes every pending name,
// then ends the program as the signal would have.
#ifndef DUNRA_PLATFORM_POSIX_TEMP_CLEANUP_H_
#define DUNRA_PLATFORM_POSIX_TEMP_CLEANUP_H_

#include <string>

namespace dunra {

// A name held pending from Hold until Release or destruction. The first
// hold installs the handlers, for those signals a program has not taken.
class PendingTempName {
 public:
  PendingTempName() = default;
  PendingTempName(const PendingTempName&) = delete;
  PendingTempName& operator=(const PendingTempName&) = delete;
  ~PendingTempName() { Release(); }

  // Holds path (before it exists). A full table or a path too long for
  // it holds nothing: the file is then left to the usual cleanup.
  void Hold(const std::string& path);
  void Release();

 private:
  int slot_ = -1;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_POSIX_TEMP_CLEANUP_H_
