#include "platform/posix_file_system.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <random>
#include <utility>

#include "platform/posix_temp_cleanup.h"

namespace dunra {
namespace {

// Takes errno before anything (a string copy) can change it.
[[noreturn]] void ThrowSystemError(const std::string& path) {
  const int error_number = errno;
  throw FileError(path, error_number);
}

// A file or stream longer than the caller takes.
[[noreturn]] void ThrowTooLarge(const std::string& name, int64_t max_size) {
  throw FileError(name, EFBIG, "larger than " + std::to_string(max_size) + " bytes");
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
size_t ReadFully(int fd, const std::string& name, uint8_t* data,
                 size_t count) {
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

void WriteFully(int fd, const std::string& name,
                std::span<const uint8_t> data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t put = ::write(fd, data.data() + done, data.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError(name);
    }
    // A write that takes nothing without an error would loop forever.
    if (put == 0) throw FileError(name, ENOSPC);
    done += static_cast<size_t>(put);
  }
}

std::string TempSuffix() {
  static std::mt19937_64 random{std::random_device{}() ^
                                static_cast<uint64_t>(::getpid())};
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  for (int i = 0; i < 10; ++i) suffix += kDigits[random() % 36];
  return suffix;
}

std::string TempName(const std::string& folder) {
  return folder + ".dunra-" + TempSuffix() + ".tmp";
}

FileIdentity IdentityOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

class PosixWritableFile : public WritableFile {
 public:
  // unnamed_in set: fd is an unnamed file, to be named in that folder on
  // Close.
  PosixWritableFile(int fd, std::string path, bool owns_fd,
                    std::optional<std::string> unnamed_in = std::nullopt)
      : fd_(fd),
        path_(std::move(path)),
        owns_fd_(owns_fd),
        unnamed_in_(std::move(unnamed_in)) {}
  ~PosixWritableFile() override {
    if (owns_fd_ && fd_ >= 0) ::close(fd_);
  }

  PendingTempName& pending() { return pending_; }
  void Adopt(int fd) { fd_ = fd; }

  const std::string& path() const override { return path_; }

  void Append(std::span<const uint8_t> data) override {
    if (fd_ < 0) throw FileError(path_, EBADF);
    WriteFully(fd_, path_, data);
  }

  void LimitPermissions(uint32_t allowed) override {
    if (fd_ < 0) throw FileError(path_, EBADF);
    struct stat st;
    if (::fstat(fd_, &st) != 0 ||
        ::fchmod(fd_, st.st_mode & 0777 & allowed) != 0) {
      ThrowSystemError(path_);
    }
  }

  void Sync() override {
    if (fd_ < 0) throw FileError(path_, EBADF);
    if (::fsync(fd_) != 0) ThrowSystemError(path_);
  }

  void Close() override {
    if (!owns_fd_ || fd_ < 0) return;
    if (unnamed_in_) GiveName();
    const int fd = fd_;
    fd_ = -1;
    // The descriptor is gone even when close fails; EINTR is no failure
    // of the data on Linux.
    if (::close(fd) != 0 && errno != EINTR) ThrowSystemError(path_);
  }

 private:
  // The complete file gets its temporary name only now, so an interrupted
  // write leaves nothing behind.
  void GiveName() {
    const std::string fd_link = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0;; ++attempt) {
      std::string name = TempName(*unnamed_in_);
      pending_.Hold(name);
      if (::linkat(AT_FDCWD, fd_link.c_str(), AT_FDCWD, name.c_str(),
                   AT_SYMLINK_FOLLOW) == 0) {
        path_ = std::move(name);
        unnamed_in_.reset();
        return;
      }
      pending_.Release();
      if (errno != EEXIST || attempt == 100) ThrowSystemError(name);
    }
  }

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

// Reads to the end of a stream or of a file of unknown length; beyond
// max_size bytes an EFBIG FileError.
std::vector<uint8_t> ReadToEnd(int fd, const std::string& name,
                               int64_t max_size) {
  std::vector<uint8_t> content;
  size_t size = 0;
  for (;;) {
    if (content.size() == size) {
      // Room for one byte past the limit, to tell "at the limit" from
      // "beyond it".
      const size_t limit = static_cast<size_t>(max_size) + 1;
      if (size >= limit) ThrowTooLarge(name, max_size);
      content.resize(std::min(limit, std::max<size_t>(size * 2, 65536)));
    }
    const size_t got =
        ReadFully(fd, name, content.data() + size, content.size() - size);
    size += got;
    if (size < content.size()) break;  // the end came before the limit
  }
  content.resize(size);
  return content;
}

}  // namespace

FileContent PosixFileSystem::ReadFileContent(const std::string& path,
                                             int64_t max_size) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer, nor a device
  // for its line; regular files ignore the flag.
  ScopedFd fd(::open(path.c_str(),
                     O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) ThrowSystemError(path);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) ThrowSystemError(path);
  if (S_ISDIR(st.st_mode)) throw FileError(path, EISDIR);
  if (!S_ISREG(st.st_mode)) {
    throw FileError(path, EINVAL, "not a regular file");
  }
  FileContent file;
  file.permissions = st.st_mode & 0777;
  file.identity = IdentityOf(st);
  // A length of zero may only mean "not known in advance" (/proc).
  if (st.st_size == 0) {
    file.bytes = ReadToEnd(fd.get(), path, max_size);
    return file;
  }
  if (st.st_size > max_size) ThrowTooLarge(path, max_size);
  file.bytes.resize(static_cast<size_t>(st.st_size));
  const size_t got =
      ReadFully(fd.get(), path, file.bytes.data(), file.bytes.size());
  // A file that shrank or grew while being read gives no whole content.
  uint8_t extra;
  if (got != file.bytes.size() || ReadFully(fd.get(), path, &extra, 1) != 0) {
    throw FileError(path, EIO, "file changed while being read");
  }
  return file;
}

PosixFileSystem::PosixFileSystem(TempFiles temp_files)
    : temp_files_(temp_files) {}

std::unique_ptr<WritableFile> PosixFileSystem::NewTempFile(
    const std::string& folder) {
  if (temp_files_ == TempFiles::kUnnamedFirst) {
    const int fd = OpenUnnamed(folder);
    if (fd >= 0) {
      return std::make_unique<PosixWritableFile>(fd, std::string(), true,
                                                 folder);
    }
  }
  for (int attempt = 0;; ++attempt) {
    std::string path = TempName(folder);
    auto file = std::make_unique<PosixWritableFile>(-1, path, true);
    // Held before it exists, so that no moment leaves it unheld.
    file->pending().Hold(path);
    // 0666 under the umask: the file becomes the output as it is.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                          0666);
    if (fd >= 0) {
      file->Adopt(fd);
      return file;
    }
    if (errno != EEXIST || attempt == 100) ThrowSystemError(path);
  }
}

void PosixFileSystem::RenameFile(const std::string& from,
                                 const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowSystemError(to);
}

void PosixFileSystem::RenameFileNoReplace(const std::string& from,
                                          const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                  RENAME_NOREPLACE) == 0) {
    return;
  }
  if (errno != EINVAL && errno != ENOSYS) ThrowSystemError(to);
  // The file system lacks the flag: a hard link fails just as surely on
  // an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) ThrowSystemError(to);
  ::unlink(from.c_str());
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

FileContent PosixStandardStreams::ReadInput(const std::string& name,
                                            int64_t max_size) {
  FileContent input;
  input.bytes = ReadToEnd(input_fd_, name, max_size);
  // Redirected from a file: its outputs are no more open than it is.
  struct stat st;
  if (::fstat(input_fd_, &st) == 0 && S_ISREG(st.st_mode)) {
    input.permissions = st.st_mode & 0777;
  }
  return input;
}

std::unique_ptr<WritableFile> PosixStandardStreams::Output(
    const std::string& name) {
  return std::make_unique<PosixWritableFile>(output_fd_, name, false);
}

}  // namespace dunra
