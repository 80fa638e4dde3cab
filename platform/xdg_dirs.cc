/*
 * Finds the freedesktop data folders from the environment and creates a folder together with its
 * parents. A value counts only when it is an absolute path, and trailing slashes are trimmed.
 */
#include "platform/xdg_dirs.h"

#include <cerrno>

namespace dunra {
namespace {

std::string HomeFolder(const Environment& env) {
  const std::optional<std::string> home = env.Variable("HOME");
  // A relative or empty $HOME is passed over in favour of the user database's home.
  if (home && home->starts_with('/')) return *home;
  const std::string from_database = env.UserDatabaseHome();
  return from_database.starts_with('/') ? from_database : "";
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string XdgDataHome(const Environment& env) {
  const std::optional<std::string> data_home = env.Variable("XDG_DATA_HOME");
  if (data_home && data_home->starts_with('/')) return WithoutTrailingSlashes(*data_home);
  const std::string home = HomeFolder(env);
  if (home.empty()) return "";
  return WithoutTrailingSlashes(home) + "/.local/share";
}

std::vector<std::string> XdgDataDirs(const Environment& env) {
  std::vector<std::string> dirs;
  const std::string list = env.Variable("XDG_DATA_DIRS").value_or("");
  // Using <= visits the last entry even when the list is empty; an empty entry such as the one in
  // "a::b" fails the '/' test.
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string dir = list.substr(start, end - start);
    if (dir.starts_with('/')) dirs.push_back(WithoutTrailingSlashes(dir));
    start = end + 1;
  }
  if (dirs.empty()) dirs = {"/usr/local/share", "/usr/share"};
  return dirs;
}

void MakeFolders(FileSystem& fs, const std::string& folder) {
  if (folder.empty()) return;
  // Mostly the folder is there already, or only its last part is
  // missing: one call then does, with fewer steps for a crash to meet.
  try {
    fs.MakeFolder(folder, 0700);
    return;
  } catch (const FileError& error) {
    if (error.error_number() != ENOENT) throw;
  }
  // Creates each prefix in turn: for "/a/b/" it makes /a and /a/b, then stops at the trailing '/'.
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    fs.MakeFolder(folder.substr(0, end), 0700);
    if (end == std::string::npos || end + 1 == folder.size()) break;
  }
}

}  // namespace dunra
