// Where per-user data lives on a freedesktop system.
#ifndef DUNRA_PLATFORM_XDG_DIRS_H_
#define DUNRA_PLATFORM_XDG_DIRS_H_

#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/file_system.h"

namespace dunra {

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share (the
// home folder from $HOME, else from the user database). No trailing '/'.
// Empty when no home folder can be found.
std::string XdgDataHome(const Environment& env = Environment::Default());

// The shared data folders: the absolute ones of $XDG_DATA_DIRS, in order,
// else /usr/local/share and /usr/share. No trailing '/'.
std::vector<std::string> XdgDataDirs(const Environment& env = Environment::Default());

// Creates folder and its missing parents, new ones with mode 0700 as the
// freedesktop base directories ask. Throws FileError; something else of
// the folder's name is left for the first write into it to refuse.
void MakeFolders(FileSystem& fs, const std::string& folder);

}  // namespace dunra

#endif  // DUNRA_PLATFORM_XDG_DIRS_H_
