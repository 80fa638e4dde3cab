#include "platform/posix_file_system.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>
#include <map>
#include <utility>

#include "platform/file_name.h"
#include "platform/posix_file_stamp.h"
#include "platform/posix_mapped_bytes.h"
#include "platform/posix_temp_cleanup.h"
#include "platform/read_to_end.h"

namespace dunra {
namespace {

// Takes errno before anything (a string copy) can change it.
[[noreturn]] void ThrowSystemError(const std::string& path) {
  const int error_number = errno;
  throw FileError(path, error_number);
}

// Closes a descriptor on every path out of a scope.
class ScopedFd {
 public:
  explicit ScopedFd(int fd) : fd_(fd) {}
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  ~ScopedFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads until count bytes are in or the file ends; returns how many.
size_t ReadFully(int fd, const std::string& name, uint8_t* data, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(fd, data + done, count - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError(name);
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

// One writev for all the pieces; a short write goes on from where it
// stopped.
void WriteFully(int fd, const std::string& name, std::span<const std::span<const uint8_t>> pieces) {
  std::vector<iovec> vectors;
  vectors.reserve(pieces.size());
  for (std::span<const uint8_t> piece : pieces) {
    if (piece.empty()) continue;
    vectors.push_back({const_cast<uint8_t*>(piece.data()), piece.size()});
  }
  size_t first = 0;
  while (first < vectors.size()) {
    const int count = static_cast<int>(std::min<size_t>(vectors.size() - first, IOV_MAX));
    const ssize_t put = ::writev(fd, vectors.data() + first, count);
    if (put < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError(name);
    }
    // A write that takes nothing without an error would loop forever.
    if (put == 0) throw FileError(name, ENOSPC);
    auto left = static_cast<size_t>(put);
    while (first < vectors.size() && left >= vectors[first].iov_len) {
      left -= vectors[first].iov_len;
      ++first;
    }
    if (left > 0) {
      vectors[first].iov_base = static_cast<uint8_t*>(vectors[first].iov_base) + left;
      vectors[first].iov_len -= left;
    }
  }
}

std::string TempName(const std::string& folder) {
  static std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
  return RandomTempName(folder, random);
}

class PosixWritableFile : public WritableFile {
 public:
  // unnamed_in set: fd is an unnamed file, to be named in that folder on
  // Close.
  // fs: where SyncLater leaves the flush; none for a stream.
  PosixWritableFile(PosixFileSystem* fs, int fd, std::string path, bool owns_fd,
                    std::optional<std::string> unnamed_in = std::nullopt)
      : fs_(fs),
        fd_(fd),
        path_(std::move(path)),
        owns_fd_(owns_fd),
        unnamed_in_(std::move(unnamed_in)) {}
  ~PosixWritableFile() override {
    if (owns_fd_ && fd_ >= 0) ::close(fd_);
  }

  using WritableFile::Append;

  PendingTempName& pending() { return pending_; }
  void Adopt(int fd) { fd_ = fd; }

  const std::string& path() const override { return path_; }

  void Append(std::span<const std::span<const uint8_t>> pieces) override {
    if (fd_ < 0) throw FileError(path_, EBADF);
    WriteFully(fd_, path_, pieces);
  }

  void SetAccess(const FileAccess& access) override {
    if (fd_ < 0) throw FileError(path_, EBADF);
    // The owner first: only then do the bits mean what they meant on the
    // source. A user may give a file only their own id and their groups;
    // the rest is skipped, leaving the file theirs.
    if (access.owner && access.group && ::fchown(fd_, *access.owner, *access.group) != 0) {
      if (::fchown(fd_, static_cast<uid_t>(-1), *access.group) != 0 && errno != EPERM) {
        ThrowSystemError(path_);
      }
    }
    if (::fchmod(fd_, access.permissions & 0777) != 0) ThrowSystemError(path_);
  }

  void SetModified(const FileTime& modified) override {
    if (fd_ < 0) throw FileError(path_, EBADF);
    const timespec times[2] = {
        {0, UTIME_OMIT},
        {static_cast<time_t>(modified.seconds), static_cast<long>(modified.nanoseconds)}};
    if (::futimens(fd_, times) != 0) ThrowSystemError(path_);
  }

  void Sync() override {
    if (fd_ < 0) throw FileError(path_, EBADF);
    if (::fsync(fd_) != 0) ThrowSystemError(path_);
  }

  void SyncLater() override {
    if (fd_ < 0 || fs_ == nullptr) throw FileError(path_, EBADF);
    fs_->KeepForSync(fd_, path_);
  }

  bool Unnamed() const override { return unnamed_in_.has_value(); }

  void KeepOnInterrupt() override { pending_.Release(); }

  void NameForRename() override {
    if (!owns_fd_ || fd_ < 0) throw FileError(path_, EBADF);
    if (unnamed_in_) GiveName();
  }

  void CloseAs(const std::string& path) override {
    if (!owns_fd_ || fd_ < 0 || !unnamed_in_) throw FileError(path, EBADF);
    if (::linkat(AT_FDCWD, FdLink().c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      ThrowSystemError(path);
    }
    path_ = path;
    unnamed_in_.reset();
    CloseDescriptor();
  }

  void Close() override {
    if (!owns_fd_ || fd_ < 0) return;
    if (unnamed_in_) GiveName();
    CloseDescriptor();
  }

 private:
  // The complete file gets its temporary name only now, so an interrupted
  // write leaves nothing behind.
  void GiveName() {
    const std::string fd_link = FdLink();
    for (int attempt = 0;; ++attempt) {
      std::string name = TempName(*unnamed_in_);
      pending_.Hold(name);
      if (::linkat(AT_FDCWD, fd_link.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        path_ = std::move(name);
        unnamed_in_.reset();
        return;
      }
      pending_.Release();
      if (errno != EEXIST || attempt == 100) ThrowSystemError(name);
    }
  }

  std::string FdLink() const { return "/proc/self/fd/" + std::to_string(fd_); }

  void CloseDescriptor() {
    const int fd = fd_;
    fd_ = -1;
    // The descriptor is gone even when close fails; EINTR is no failure
    // of the data on Linux.
    if (::close(fd) != 0 && errno != EINTR) ThrowSystemError(path_);
  }

  PosixFileSystem* fs_;
  int fd_;
  std::string path_;
  bool owns_fd_;
  std::optional<std::string> unnamed_in_;
  PendingTempName pending_;
};

// Opens an unnamed file in folder; -1 where the file system (or a
// missing /proc to name it through later) does not allow it.
int OpenUnnamed(const std::string& folder) {
  static const bool can_name = ::access("/proc/self/fd", X_OK) == 0;
  if (!can_name) return -1;
  const std::string name = folder.empty() ? "." : folder;
  // 0666 under the umask: the file becomes the output as it is.
  const int fd = ::open(name.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) return fd;
  if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return -1;
  ThrowSystemError(name);
}

}  // namespace

void PosixFileSystem::ReadFileInto(const std::string& path, int64_t max_size, FileContent& file) {
  ReadOrMap(path, max_size, file, false);
}

void PosixFileSystem::MapFileInto(const std::string& path, int64_t max_size, FileContent& file) {
  ReadOrMap(path, max_size, file, true);
}

void PosixFileSystem::ReadOrMap(const std::string& path, int64_t max_size, FileContent& file,
                                bool may_map) {
  file.bytes = {};
  file.mapped.reset();
  // O_NONBLOCK: opening a FIFO must not wait for a writer, nor a device
  // for its line; regular files ignore the flag.
  ScopedFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) ThrowSystemError(path);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) ThrowSystemError(path);
  if (S_ISDIR(st.st_mode)) throw FileError(path, EISDIR);
  if (!S_ISREG(st.st_mode)) {
    throw FileError(path, EINVAL, "not a regular file");
  }
  file.access = FileAccess{st.st_mode & 0777u, st.st_uid, st.st_gid};
  file.modified = FileTime{st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  file.identity = IdentityOf(st);
  // A length of zero may only mean "not known in advance" (/proc).
  if (st.st_size == 0) {
    return ReadToEnd(
        [&](uint8_t* data, size_t count) { return ReadFully(fd.get(), path, data, count); }, path,
        max_size, file);
  }
  if (st.st_size > max_size) ThrowTooLarge(path, max_size);
  // Below this a read into storage kept from file to file costs less
  // than making and removing a mapping.
  constexpr off_t kMapAtLeast = 64 * 1024;
  if (may_map && st.st_size >= kMapAtLeast) {
    const uint8_t* data = nullptr;
    file.mapped = MapGuarded(fd.get(), StampOf(st), &data);
    if (file.mapped != nullptr) {
      file.bytes = {data, static_cast<size_t>(st.st_size)};
      return;
    }
  }
  const auto size = static_cast<size_t>(st.st_size);
  uint8_t* data = file.storage.Reserve(size + 1);
  ReadUnchanged(fd.get(), path, StampOf(st), data);
  file.bytes = {data, size};
}

void ReadUnchanged(int fd, const std::string& name, const FileStamp& opened, uint8_t* data) {
  // One read for the whole file, and one byte more to see that it ends
  // there.
  const auto size = static_cast<size_t>(opened.size);
  if (ReadFully(fd, name, data, size + 1) != size) {
    throw FileError(name, EIO, kFileChanged);
  }
  struct stat after;
  if (::fstat(fd, &after) != 0) ThrowSystemError(name);
  RequireSameStamp(name, opened, StampOf(after));
}

PosixFileSystem::PosixFileSystem(TempFiles temp_files, Exchange exchange)
    : temp_files_(temp_files), exchange_(exchange) {}

std::unique_ptr<WritableFile> PosixFileSystem::NewTempFile(const std::string& folder) {
  if (temp_files_ == TempFiles::kUnnamedFirst) {
    const int fd = OpenUnnamed(folder);
    if (fd >= 0) {
      return std::make_unique<PosixWritableFile>(this, fd, std::string(), true, folder);
    }
  }
  for (int attempt = 0;; ++attempt) {
    std::string path = TempName(folder);
    auto file = std::make_unique<PosixWritableFile>(this, -1, path, true);
    // Held before it exists, so that no moment leaves it unheld.
    file->pending().Hold(path);
    // 0666 under the umask: the file becomes the output as it is.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      file->Adopt(fd);
      return file;
    }
    if (errno != EEXIST || attempt == 100) ThrowSystemError(path);
  }
}

void PosixFileSystem::RenameFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowSystemError(to);
}

std::optional<std::string> PosixFileSystem::ReplaceKeepingOld(const std::string& from,
                                                              const std::string& to) {
  // A file saved under to or removed from it meanwhile only sends this
  // round again.
  if (exchange_ == Exchange::kNever) return ReplaceThroughLink(from, to);
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
      return from;
    }
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
      return ReplaceThroughLink(from, to);
    }
    if (errno != ENOENT) ThrowSystemError(to);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
      return std::nullopt;
    }
    if (errno != EEXIST) ThrowSystemError(to);
  }
  throw FileError(to, EBUSY);
}

std::optional<std::string> PosixFileSystem::ReplaceThroughLink(const std::string& from,
                                                               const std::string& to) {
  // The older file keeps a name of its own before the rename replaces
  // it: the name holds a whole file at every moment, as with an exchange.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string kept = TempName(ExtractFilePath(to));
    if (::link(to.c_str(), kept.c_str()) == 0) {
      if (::rename(from.c_str(), to.c_str()) == 0) return kept;
      const int error_number = errno;
      ::unlink(kept.c_str());
      throw FileError(to, error_number);
    }
    if (errno == EEXIST) continue;
    if (errno == ENOENT) {
      // Nothing to keep, unless a file took the name meanwhile.
      try {
        RenameFileNoReplace(from, to);
        return std::nullopt;
      } catch (const FileError& e) {
        if (e.error_number() != EEXIST || e.path() != to) throw;
        continue;
      }
    }
    // No hard links here either (exFAT, some FUSE mounts).
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK) {
      throw FileError(to, EOPNOTSUPP);
    }
    ThrowSystemError(to);
  }
  throw FileError(to, EBUSY);
}

void PosixFileSystem::RenameFileNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return;
  }
  if (errno != EINVAL && errno != ENOSYS) ThrowSystemError(to);
  // The file system lacks the flag: a hard link fails just as surely on
  // an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) ThrowSystemError(to);
  // Two names for one file is no rename. The new name is not taken back:
  // by now it may be all that holds the file.
  if (::unlink(from.c_str()) != 0) ThrowSystemError(from);
}

void PosixFileSystem::RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) ThrowSystemError(path);
}

void PosixFileSystem::SyncFolder(const std::string& folder) {
  const std::string name = folder.empty() ? "." : folder;
  ScopedFd fd(::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) ThrowSystemError(name);
  if (::fsync(fd.get()) != 0) ThrowSystemError(name);
}

void PosixFileSystem::SyncDeferred() {
  std::optional<FileError> first_failure;
  for (const auto& [device, fd] : deferred_) {
    // One syncfs per file system writes every file left to it. It reports
    // a write-back error met since the descriptor was opened, that is
    // since before the first of those files was written (Linux 5.8 on).
    if (::syncfs(fd) != 0 && !first_failure) {
      first_failure = FileError("", errno);
    }
    ::close(fd);
  }
  deferred_.clear();
  if (first_failure) throw *first_failure;
}

void PosixFileSystem::KeepForSync(int fd, const std::string& path) {
  struct stat st;
  if (::fstat(fd, &st) != 0) ThrowSystemError(path);
  if (deferred_.contains(st.st_dev)) return;
  const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (kept < 0) ThrowSystemError(path);
  deferred_.emplace(st.st_dev, kept);
}

PosixFileSystem::~PosixFileSystem() {
  for (const auto& [device, fd] : deferred_) ::close(fd);
}

FileEntry PosixFileSystem::LookUp(const std::string& path) {
  FileEntry entry;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return entry;
    ThrowSystemError(path);
  }
  entry.kind = S_ISREG(st.st_mode)   ? FileEntry::Kind::kRegular
               : S_ISLNK(st.st_mode) ? FileEntry::Kind::kSymlink
                                     : FileEntry::Kind::kOther;
  if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) return entry;
  entry.identity = IdentityOf(st);
  return entry;
}

bool PosixFileSystem::Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string PosixFileSystem::FinalPath(const std::string& path) {
  std::string current = path;
  // As many links as the system itself follows before ELOOP.
  for (int links = 0; links < 40; ++links) {
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
    if (length < 0) {
      if (errno == EINVAL || errno == ENOENT) return current;  // no link, or nothing
      ThrowSystemError(current);
    }
    if (static_cast<size_t>(length) == buffer.size()) throw FileError(current, ENAMETOOLONG);
    std::string target(buffer.data(), static_cast<size_t>(length));
    if (target.empty() || target.front() != '/') {
      const size_t slash = current.rfind('/');
      if (slash != std::string::npos) target = current.substr(0, slash + 1) + target;
    }
    current = std::move(target);
  }
  throw FileError(path, ELOOP);
}

bool PosixFileSystem::MakeFolder(const std::string& path, uint32_t mode) {
  if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0) return true;
  if (errno == EEXIST) return false;
  ThrowSystemError(path);
}

std::optional<int64_t> PosixFileSystem::ModificationTime(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::nullopt;
    ThrowSystemError(path);
  }
  return int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
}

PosixStandardStreams::PosixStandardStreams(int input_fd, int output_fd)
    : input_fd_(input_fd), output_fd_(output_fd) {}

FileContent PosixStandardStreams::ReadInput(const std::string& name, int64_t max_size) {
  FileContent input;
  ReadToEnd([&](uint8_t* data, size_t count) { return ReadFully(input_fd_, name, data, count); },
            name, max_size, input);
  // Redirected from a file: its outputs are no more open than it is.
  struct stat st;
  if (::fstat(input_fd_, &st) == 0 && S_ISREG(st.st_mode)) {
    input.access = FileAccess{st.st_mode & 0777u, std::nullopt, std::nullopt};
  }
  return input;
}

std::unique_ptr<WritableFile> PosixStandardStreams::Output(const std::string& name) {
  return std::make_unique<PosixWritableFile>(nullptr, output_fd_, name, false);
}

std::optional<FileIdentity> PosixStandardStreams::OutputIdentity() {
  struct stat st;
  if (::fstat(output_fd_, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return IdentityOf(st);
}

}  // namespace dunra
