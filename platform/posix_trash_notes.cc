#include "platform/posix_trash_notes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace dunra {
namespace {

constexpr std::string_view kNoteSuffix = ".trashinfo";

// A folder of this user at name in at (or at the path when at is
// AT_FDCWD), opened without following a link; -1 otherwise.
int OpenOwnFolder(int at, const char* name, int flags) {
  const int fd = ::openat(at, name, flags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool IsAbandoned(int info, int files, const char* note, std::time_t now) {
  const std::string_view name(note);
  if (name.size() <= kNoteSuffix.size() || !name.ends_with(kNoteSuffix)) return false;
  const std::string file(name.substr(0, name.size() - kNoteSuffix.size()));
  struct stat st;
  // Anything at the file's name, even a dangling link, keeps its note;
  // so does a name that cannot be looked at.
  if (::fstatat(files, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
    return false;
  }
  if (::fstatat(info, note, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
         now - st.st_mtim.tv_sec >= kAbandonedNoteAge;
}

}  // namespace

void RemoveAbandonedTrashNotes(const std::string& trash, std::time_t now) {
  const int top = OpenOwnFolder(AT_FDCWD, trash.c_str(), O_PATH);
  if (top < 0) return;
  const int files = OpenOwnFolder(top, "files", O_PATH);
  const int info = OpenOwnFolder(top, "info", O_RDONLY);
  ::close(top);
  if (files < 0 || info < 0) {
    if (files >= 0) ::close(files);
    if (info >= 0) ::close(info);
    return;
  }
  DIR* dir = ::fdopendir(info);
  if (dir == nullptr) {
    ::close(info);
  } else {
    while (const dirent* entry = ::readdir(dir)) {
      if (IsAbandoned(::dirfd(dir), files, entry->d_name, now)) {
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
      }
    }
    ::closedir(dir);
  }
  ::close(files);
}

}  // namespace dunra
