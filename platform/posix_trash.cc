#include "platform/posix_trash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <span>

#include "platform/file_name.h"
#include "platform/safe_write.h"
#include "platform/xdg_dirs.h"

namespace dunra {
namespace {

// Far more than any folder of trashed files with one name holds.
constexpr int kMaxNameTries = 10000;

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
        (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
        c == '/') {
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

TrashedFile PosixTrash::MoveToTrash(const std::string& path) {
  return MoveToTrashAs(path, path);
}

TrashedFile PosixTrash::MoveToTrashAs(const std::string& given_path,
                                      const std::string& given_noted_path) {
  const std::string path = std::filesystem::absolute(given_path).lexically_normal().string();
  const std::string known_path =
      std::filesystem::absolute(given_noted_path).lexically_normal().string();
  // The home trash when it is (or would be made) on the file's file
  // system, for a rename never copies.
  std::string trash = home_trash_;
  std::string noted_path = known_path;
  bool same_device = false;
  if (!trash.empty()) {
    std::string existing = trash;
    while (!fs_.Exists(existing) && existing != "/") existing = ParentOf(existing);
    same_device = DeviceOf(existing) == DeviceOf(path, false);
  }
  if (!same_device) {
    const std::string top = TopFolderOf(path);
    trash = (top == "/" ? "" : top) + "/.Trash-" + std::to_string(::getuid());
    // Notes in a file system's own trash name the file from its top.
    noted_path = known_path.substr(top == "/" ? 1 : top.size() + 1);
  }
  MakeFolders(fs_, trash + "/files");
  MakeFolders(fs_, trash + "/info");
  const std::string info_text = TrashInfoText(noted_path, std::time(nullptr));
  const std::span<const uint8_t> info_bytes(
      reinterpret_cast<const uint8_t*>(info_text.data()), info_text.size());
  const std::string base = ExtractFileName(known_path);
  // The file first, then its note: a crash between the two leaves the
  // file in the trash, never a note of a file that is not there.
  std::string trashed;
  // On a failure the file goes back where it was; should that fail too,
  // it stays in the trash, which loses nothing.
  const auto put_back = [&] {
    if (trashed.empty()) return;
    try {
      fs_.RenameFileNoReplace(trashed, path);
    } catch (const FileError&) {
    }
  };
  for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
    const std::string candidate = trash + "/files/" + NameFor(base, attempt);
    try {
      if (trashed.empty()) {
        fs_.RenameFileNoReplace(path, candidate);
      } else {
        fs_.RenameFileNoReplace(trashed, candidate);
      }
      trashed = candidate;
    } catch (const FileError& error) {
      if (error.error_number() == EEXIST && error.path() == candidate) continue;
      put_back();
      throw;
    }
    const std::string info = trash + "/info/" + NameFor(base, attempt) + ".trashinfo";
    try {
      SafeWriteOptions new_only;
      new_only.existing = ExistingFile::kKeep;
      WriteFileSafely(fs_, info, {info_bytes}, new_only);
    } catch (const FileError& error) {
      // A note left by another program: the file moves on to a name with
      // none.
      if (error.error_number() == EEXIST && error.path() == info) continue;
      put_back();
      throw;
    }
    return TrashedFile{path, trashed, info};
  }
  put_back();
  throw FileError(path, EEXIST, "no free name in the trash");
}

void PosixTrash::Restore(const TrashedFile& file) {
  fs_.RenameFileNoReplace(file.trashed_path, file.original_path);
  if (!file.info_path.empty()) fs_.RemoveFile(file.info_path);
}

}  // namespace dunra
