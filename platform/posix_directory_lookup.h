// DirectoryLookup over the real file system.
#ifndef DUNRA_PLATFORM_POSIX_DIRECTORY_LOOKUP_H_
#define DUNRA_PLATFORM_POSIX_DIRECTORY_LOOKUP_H_

#include "platform/directory_lookup.h"

namespace dunra {

class PosixDirectoryLookup : public DirectoryLookup {
 public:
  std::optional<std::string> StoredName(const std::string& path) override;
  std::string CurrentFolder() override;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_POSIX_DIRECTORY_LOOKUP_H_
