// The directory lookup over the Win32 find calls: the stored long name,
// in its stored letter case, of each entry a path names.
#ifndef DUNRA_PLATFORM_WIN32_DIRECTORY_LOOKUP_H_
#define DUNRA_PLATFORM_WIN32_DIRECTORY_LOOKUP_H_

#include <optional>
#include <string>

#include "platform/directory_lookup.h"

namespace dunra {

class Win32DirectoryLookup : public DirectoryLookup {
 public:
  // The entry the path names, whether its last component is written in
  // long form, in short (8.3) form or in another letter case; for a
  // wildcard last component, the first entry that matches, "." and ".."
  // left out. A bare drive ("C:"), a root and a share's root name no entry.
  std::optional<std::string> StoredName(const std::string& path) override;
  std::string CurrentFolder() override;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_WIN32_DIRECTORY_LOOKUP_H_
