#include "platform/posix_trash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <span>

#include "platform/file_name.h"
#include "platform/posix_trash_notes.h"
#include "platform/safe_write.h"
#include "platform/xdg_dirs.h"

namespace dunra {
namespace {

// Far more than any folder of trashed files with one name holds.
constexpr int kMaxNameTries = 10000;
// A file copied to the home trash is read whole first.
constexpr int64_t kMaxCopiedSize = int64_t{1} << 30;

// The file system holding path: a link's own for the file to trash (the
// link is what moves), the target's for folders.
dev_t DeviceOf(const std::string& path, bool follow_link = true) {
  struct stat st;
  if ((follow_link ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) {
    throw FileError(path, errno);
  }
  return st.st_dev;
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The top folder of the file system that holds path (an absolute path).
std::string TopFolderOf(const std::string& path) {
  const dev_t device = DeviceOf(path, false);
  std::string top = ParentOf(path);
  while (top != "/") {
    const std::string parent = ParentOf(top);
    if (DeviceOf(parent) != device) break;
    top = parent;
  }
  return top;
}

std::string NameFor(const std::string& base, int attempt) {
  return attempt == 0 ? base : base + "." + std::to_string(attempt + 1);
}

}  // namespace

std::string TrashInfoPath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 15];
    }
  }
  return encoded;
}

std::string TrashInfoText(const std::string& path, std::time_t time) {
  std::tm local{};
  ::localtime_r(&time, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  return "[Trash Info]\nPath=" + TrashInfoPath(path) + "\nDeletionDate=" + date + "\n";
}

PosixTrash::PosixTrash(FileSystem& fs, std::string home_trash)
    : fs_(fs), home_trash_(std::move(home_trash)) {}

TrashedFile PosixTrash::MoveToTrash(const std::string& path) { return MoveToTrashAs(path, path); }

TrashedFile PosixTrash::MoveToTrashAs(const std::string& given_path,
                                      const std::string& given_noted_path) {
  const std::string path = std::filesystem::absolute(given_path).lexically_normal().string();
  const std::string known_path =
      std::filesystem::absolute(given_noted_path).lexically_normal().string();
  try {
    return TrashAbsolute(path, known_path);
  } catch (const FileError& error) {
    // Said as the trash's refusal, whichever of its files it met.
    throw FileError(path, error.error_number(),
                    "cannot move it to the trash" +
                        (error.path() == path ? std::string() : " (" + error.path() + ")") + ": " +
                        error.what());
  }
}

std::optional<std::string> PosixTrash::OtherFileSystemTop(const std::string& path) {
  if (!home_trash_.empty()) {
    std::string existing = home_trash_;
    while (!fs_.Exists(existing) && existing != "/") existing = ParentOf(existing);
    if (DeviceOf(existing) == DeviceOf(path, false)) return std::nullopt;
  }
  return TopFolderOf(path);
}

TrashedFile PosixTrash::TrashAbsolute(const std::string& path, const std::string& known_path) {
  // The home trash when it is (or would be made) on the file's file
  // system, for a rename never copies.
  const std::optional<std::string> top = OtherFileSystemTop(path);
  if (!top) return Place(home_trash_, path, known_path, known_path, false);
  // Notes in a file system's own trash name the file from its top.
  const std::string noted_path = known_path.substr(*top == "/" ? 1 : top->size() + 1);
  const std::string root = *top == "/" ? "" : *top;
  const std::string uid = std::to_string(::getuid());
  std::optional<FileError> failure;
  // An administrator's shared trash first, then the user's own; the home
  // trash, by a copy, only where neither can take the file.
  for (const std::string& trash : {root + "/.Trash/" + uid, root + "/.Trash-" + uid}) {
    try {
      if (trash == root + "/.Trash/" + uid && !IsSharedTrash(root + "/.Trash")) continue;
      MakeOwnFolder(trash);
      return Place(trash, path, known_path, noted_path, false);
    } catch (const FileError& error) {
      if (!failure) failure = error;
    }
  }
  if (home_trash_.empty()) throw *failure;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) throw FileError(path, errno);
  if (!S_ISREG(st.st_mode)) throw *failure;
  const TrashedFile trashed = Place(home_trash_, path, known_path, known_path, true);
  try {
    fs_.RemoveFile(path);
  } catch (const FileError&) {
    // The file stays where it was: no copy of it in the trash.
    RemoveFileQuietly(fs_, trashed.info_path);
    RemoveFileQuietly(fs_, trashed.trashed_path);
    throw;
  }
  return trashed;
}

bool PosixTrash::IsSharedTrash(const std::string& folder) {
  struct stat st;
  // A link, or a folder without the sticky bit that keeps users' files
  // apart, is no trash to trust.
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0;
}

void PosixTrash::MakeOwnFolder(const std::string& folder) {
  fs_.MakeFolder(folder, 0700);
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0) throw FileError(folder, errno);
  // Another user may have made the name first in a shared folder.
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    throw FileError(folder, EACCES, "not a trash folder of this user");
  }
}

void PosixTrash::CopyContent(const FileContent& content, const std::string& to) {
  SafeWriteOptions copy;
  copy.existing = ExistingFile::kKeep;
  copy.access = content.access;
  copy.modified = content.modified;
  WriteFileSafely(fs_, to, {content.bytes}, copy);
}

TrashedFile PosixTrash::Place(const std::string& trash, const std::string& path,
                              const std::string& known_path, const std::string& noted_path,
                              bool copy) {
  MakeFolders(fs_, trash + "/files");
  MakeFolders(fs_, trash + "/info");
  RemoveAbandonedTrashNotes(trash, std::time(nullptr));
  std::optional<FileContent> content;
  if (copy) content = fs_.ReadFileContent(path, kMaxCopiedSize);
  const std::string info_text = TrashInfoText(noted_path, std::time(nullptr));
  const std::span<const uint8_t> info_bytes(reinterpret_cast<const uint8_t*>(info_text.data()),
                                            info_text.size());
  const std::string base = ExtractFileName(known_path);
  // The note first, made new, which reserves the name; then the file. A
  // crash between the two leaves a note without its file, which no one
  // misses; a file without its note would be lost to every trash window.
  for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
    const std::string info = trash + "/info/" + NameFor(base, attempt) + ".trashinfo";
    try {
      SafeWriteOptions new_only;
      new_only.existing = ExistingFile::kKeep;
      WriteFileSafely(fs_, info, {info_bytes}, new_only);
    } catch (const FileError& error) {
      // Another program's note: the name is taken.
      if (error.error_number() == EEXIST && error.path() == info) continue;
      throw;
    }
    const std::string candidate = trash + "/files/" + NameFor(base, attempt);
    try {
      if (copy) {
        CopyContent(*content, candidate);
      } else {
        fs_.RenameFileNoReplace(path, candidate);
      }
    } catch (const FileError& error) {
      // Our note, of a file that never arrived.
      RemoveFileQuietly(fs_, info);
      if (error.error_number() == EEXIST && error.path() == candidate) continue;
      throw;
    }
    return TrashedFile{path, candidate, info};
  }
  throw FileError(path, EEXIST, "no free name in the trash");
}

void PosixTrash::Restore(const TrashedFile& file) {
  try {
    fs_.RenameFileNoReplace(file.trashed_path, file.original_path);
  } catch (const FileError& error) {
    // Copied from another file system: copied back.
    if (error.error_number() != EXDEV) throw;
    CopyContent(fs_.ReadFileContent(file.trashed_path, kMaxCopiedSize), file.original_path);
    fs_.RemoveFile(file.trashed_path);
  }
  if (!file.info_path.empty()) fs_.RemoveFile(file.info_path);
}

}  // namespace dunra
