#include "platform/win32_file_system.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <utility>

#include "platform/win32_text.h"

namespace dunra {
namespace {

// One ReadFile or WriteFile call moves at most this much.
constexpr DWORD kChunk = 1u << 30;

class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ~ScopedHandle() { Close(); }
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  // Closes now; false when the system reports a failure.
  bool Close() {
    if (!ok()) return true;
    const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
    return CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Reads until count bytes are in or the file ends; returns how many.
size_t ReadFully(HANDLE file, const std::string& name, uint8_t* data,
                 size_t count) {
  size_t done = 0;
  while (done < count) {
    const DWORD want = static_cast<DWORD>(std::min<size_t>(count - done, kChunk));
    DWORD got = 0;
    if (!::ReadFile(file, data + done, want, &got, nullptr)) ThrowLastError(name);
    if (got == 0) break;
    done += got;
  }
  return done;
}

class Win32WritableFile : public WritableFile {
 public:
  Win32WritableFile(HANDLE handle, std::string path)
      : handle_(handle), path_(std::move(path)) {}

  const std::string& path() const override { return path_; }

  void Append(std::span<const uint8_t> data) override {
    if (!handle_.ok()) throw FileError(path_, EBADF);
    size_t done = 0;
    while (done < data.size()) {
      const DWORD want =
          static_cast<DWORD>(std::min<size_t>(data.size() - done, kChunk));
      DWORD put = 0;
      if (!::WriteFile(handle_.get(), data.data() + done, want, &put, nullptr)) {
        ThrowLastError(path_);
      }
      // A write that takes nothing without an error would loop forever.
      if (put == 0) throw FileError(path_, ENOSPC);
      done += put;
    }
  }

  // The new file takes its folder's access rules, as any file made there.
  void LimitPermissions(uint32_t) override {
    if (!handle_.ok()) throw FileError(path_, EBADF);
  }

  void Sync() override {
    if (!handle_.ok()) throw FileError(path_, EBADF);
    if (!FlushFileBuffers(handle_.get())) ThrowLastError(path_);
  }

  void Close() override {
    if (!handle_.Close()) ThrowLastError(path_);
  }

 private:
  ScopedHandle handle_;
  std::string path_;
};

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber,
          (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

uint32_t PermissionsOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
}

// Backup semantics open folders too.
HANDLE OpenForInformation(const std::wstring& path, DWORD flags) {
  return CreateFileW(path.c_str(), 0,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

std::string TempSuffix() {
  static std::mt19937_64 random{std::random_device{}() ^
                                (static_cast<uint64_t>(GetCurrentProcessId()) << 32) ^
                                GetTickCount64()};
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  for (int i = 0; i < 10; ++i) suffix += kDigits[random() % 36];
  return suffix;
}

}  // namespace

FileContent Win32FileSystem::ReadFileContent(const std::string& path,
                                             int64_t max_size) {
  const std::wstring wide = WidePath(path);
  ScopedHandle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                                nullptr));
  if (!file.ok()) {
    // A folder cannot be opened without backup semantics; say what it is.
    if (GetLastError() == ERROR_ACCESS_DENIED && IsFolder(wide)) {
      throw FileError(path, EISDIR);
    }
    ThrowLastError(path);
  }
  // Devices (NUL, CON, COM1) and pipes open like files; only a file on a
  // disk has a length that says what there is to read.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    throw FileError(path, EINVAL, "not a regular file");
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file.get(), &info)) ThrowLastError(path);
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) throw FileError(path, EISDIR);
  const int64_t size =
      (static_cast<int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (size > max_size) {
    throw FileError(path, EFBIG, "larger than " + std::to_string(max_size) + " bytes");
  }
  FileContent content;
  content.permissions = PermissionsOf(info);
  content.identity = IdentityOf(info);
  content.bytes.resize(static_cast<size_t>(size));
  const size_t got =
      ReadFully(file.get(), path, content.bytes.data(), content.bytes.size());
  uint8_t extra;
  if (got != content.bytes.size() || ReadFully(file.get(), path, &extra, 1) != 0) {
    throw FileError(path, EIO, "file changed while being read");
  }
  return content;
}

std::unique_ptr<WritableFile> Win32FileSystem::NewTempFile(
    const std::string& folder) {
  for (int attempt = 0;; ++attempt) {
    std::string path = folder + ".dunra-" + TempSuffix() + ".tmp";
    const HANDLE handle =
        // Shared for deletion only: a failed write removes the file
        // before closing it, and the name goes with the last handle.
        CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      return std::make_unique<Win32WritableFile>(handle, std::move(path));
    }
    const DWORD error = GetLastError();
    if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) ||
        attempt == 100) {
      throw FileError(path, ErrnoFromWin32(error));
    }
  }
}

void Win32FileSystem::RenameFile(const std::string& from, const std::string& to) {
  if (!MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ThrowLastError(to);
  }
}

void Win32FileSystem::RenameFileNoReplace(const std::string& from,
                                          const std::string& to) {
  if (!MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                   MOVEFILE_WRITE_THROUGH)) {
    ThrowLastError(to);
  }
}

void Win32FileSystem::RemoveFile(const std::string& path) {
  if (!DeleteFileW(WidePath(path).c_str())) ThrowLastError(path);
}

void Win32FileSystem::SyncFolder(const std::string& folder) {
  const std::string name = folder.empty() ? "." : folder;
  if (!IsFolder(WidePath(name))) {
    const DWORD error = GetLastError();
    throw FileError(name, error == ERROR_SUCCESS ? ENOTDIR : ErrnoFromWin32(error));
  }
}

FileEntry Win32FileSystem::LookUp(const std::string& path) {
  const std::wstring wide = WidePath(path);
  FileEntry entry;
  // No access asked: only the entry's information, whoever holds it open.
  ScopedHandle name(OpenForInformation(wide, FILE_FLAG_OPEN_REPARSE_POINT));
  if (!name.ok()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return entry;
    throw FileError(path, ErrnoFromWin32(error));
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(name.get()) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(name.get(), &info)) {
    entry.kind = FileEntry::Kind::kOther;
    return entry;
  }
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    entry.kind = FileEntry::Kind::kSymlink;
    ScopedHandle target(OpenForInformation(wide, 0));
    if (target.ok() && GetFileInformationByHandle(target.get(), &info)) {
      entry.identity = IdentityOf(info);
    }
    return entry;
  }
  entry.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                   ? FileEntry::Kind::kOther
                   : FileEntry::Kind::kRegular;
  entry.identity = IdentityOf(info);
  return entry;
}

bool Win32FileSystem::Exists(const std::string& path) {
  const std::optional<std::wstring> wide = WidenUtf8(path);
  return wide && GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace dunra
