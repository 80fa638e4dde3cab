#include "app/expand_long_path.h"

#include "platform/file_name.h"

namespace dunra {

std::string ExpandLongPath(std::string path, DirectoryLookup& lookup) {
  // Expanded as it stands, a relative path would come out under the root.
  std::optional<std::string> absolute = AbsolutePath(path, lookup.CurrentFolder());
  if (!absolute) return path;
  std::string prefix = std::move(*absolute);
  std::string result;
  // Each pass takes one component off the prefix, so the loop ends at the
  // latest when the prefix is empty, whose lookup fails; a drive ("C:")
  // or a share's root fails before that and stays as written.
  while (std::optional<std::string> name = lookup.StoredName(prefix)) {
    result = kFolderSeparator + *name + result;
    const size_t separator = prefix.find_last_of(kFolderSeparators);
    prefix.resize(separator == std::string::npos ? 0 : separator);
  }
  return prefix + result;
}

}  // namespace dunra
