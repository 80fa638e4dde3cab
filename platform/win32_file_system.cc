#include "platform/win32_file_system.h"

#include <windows.h>

#include <cstring>
#include <cerrno>
#include <random>
#include <utility>

#include "platform/file_name.h"
#include "platform/read_to_end.h"
#include "platform/win32_handle_io.h"
#include "platform/win32_text.h"

namespace dunra {
namespace {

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
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// FILETIME counts 100 ns ticks from 1601; FileTime counts from 1970.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kEpochTicks = 116'444'736'000'000'000;

int64_t NanosecondsOf(const FILETIME& time) {
  const FileTime t = FileTimeOf(time);
  return t.seconds * 1'000'000'000 + t.nanoseconds;
}

class Win32WritableFile : public WritableFile {
 public:
  Win32WritableFile(HANDLE handle, std::string path) : handle_(handle), path_(std::move(path)) {}

  using WritableFile::Append;

  const std::string& path() const override { return path_; }

  void Append(std::span<const std::span<const uint8_t>> pieces) override {
    CheckOpen();
    for (std::span<const uint8_t> piece : pieces) WriteAll(handle_.get(), path_, piece);
  }

  // Only the read-only attribute means anything here, and it is given at
  // Close: a read-only file could not be removed after a failed write.
  void SetAccess(const FileAccess& access) override {
    CheckOpen();
    read_only_ = (access.permissions & 0222) == 0;
  }

  void SetModified(const FileTime& modified) override {
    CheckOpen();
    const int64_t ticks =
        modified.seconds * kTicksPerSecond + modified.nanoseconds / 100 + kEpochTicks;
    if (ticks < 0) throw FileError(path_, EINVAL, "time before 1601");
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
    if (!SetFileTime(handle_.get(), nullptr, nullptr, &time)) ThrowLastError(path_);
  }

  void Sync() override {
    CheckOpen();
    if (!FlushFileBuffers(handle_.get())) ThrowLastError(path_);
    sync_at_close_ = false;
  }

  // No call flushes many files at once here, so keeping them for
  // SyncDeferred would cost as much: the file is flushed at its Close.
  void SyncLater() override {
    CheckOpen();
    sync_at_close_ = true;
  }

  bool Unnamed() const override { return false; }

  void CloseAs(const std::string& path) override { throw FileError(path, EBADF); }

  void Close() override {
    if (!handle_.ok()) return;
    if (sync_at_close_) Sync();
    if (read_only_) MakeReadOnly();
    if (!handle_.Close()) ThrowLastError(path_);
  }

 private:
  void CheckOpen() const {
    if (!handle_.ok()) throw FileError(path_, EBADF);
  }

  void MakeReadOnly() {
    FILE_BASIC_INFO info;
    if (!GetFileInformationByHandleEx(handle_.get(), FileBasicInfo, &info, sizeof info)) {
      ThrowLastError(path_);
    }
    // Zero times leave the times as they are.
    info.CreationTime.QuadPart = 0;
    info.LastAccessTime.QuadPart = 0;
    info.LastWriteTime.QuadPart = 0;
    info.ChangeTime.QuadPart = 0;
    info.FileAttributes = (info.FileAttributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_READONLY;
    if (!SetFileInformationByHandle(handle_.get(), FileBasicInfo, &info, sizeof info)) {
      ThrowLastError(path_);
    }
  }

  ScopedHandle handle_;
  std::string path_;
  bool read_only_ = false;
  bool sync_at_close_ = false;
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
  return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// Standard output as a file: raw bytes through the handle, never closed
// here.
class StandardOutputFile : public WritableFile {
 public:
  StandardOutputFile(HANDLE handle, std::string name) : handle_(handle), name_(std::move(name)) {}
  using WritableFile::Append;
  const std::string& path() const override { return name_; }
  void Append(std::span<const std::span<const uint8_t>> pieces) override {
    for (const std::span<const uint8_t> piece : pieces) WriteAll(handle_, name_, piece);
  }
  void SetAccess(const FileAccess&) override {}
  void SetModified(const FileTime&) override {}
  // Flushing a pipe would wait for its reader.
  void Sync() override {}
  void SyncLater() override {}
  bool Unnamed() const override { return false; }
  void CloseAs(const std::string& path) override { throw FileError(path, EBADF); }
  void Close() override {}

 private:
  HANDLE handle_;
  std::string name_;
};

}  // namespace

void Win32FileSystem::ReadFileInto(const std::string& path, int64_t max_size, FileContent& file) {
  file.bytes = {};
  const std::wstring wide = WidePath(path);
  // Shared every way, so that a file a log writer or an editor holds
  // open can be read; a change meanwhile is caught after the read.
  ScopedHandle handle(CreateFileW(
      wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!handle.ok()) {
    // A folder cannot be opened without backup semantics; say what it is.
    if (GetLastError() == ERROR_ACCESS_DENIED && IsFolder(wide)) {
      throw FileError(path, EISDIR);
    }
    ThrowLastError(path);
  }
  // Devices (NUL, CON, COM1) and pipes open like files; only a file on a
  // disk has a length that says what there is to read.
  if (GetFileType(handle.get()) != FILE_TYPE_DISK) {
    throw FileError(path, EINVAL, "not a regular file");
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle.get(), &info)) ThrowLastError(path);
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) throw FileError(path, EISDIR);
  const FileStamp stamp = StampOf(handle.get(), path);
  if (stamp.size > max_size) {
    ThrowTooLarge(path, max_size);
  }
  file.access = FileAccess{PermissionsOf(info), std::nullopt, std::nullopt};
  file.modified = FileTimeOf(info.ftLastWriteTime);
  file.identity = IdentityOf(info);
  const auto count = static_cast<size_t>(stamp.size);
  uint8_t* data = file.storage.Reserve(count + 1);
  ReadUnchanged(handle.get(), path, stamp, data);
  file.bytes = {data, count};
}

std::unique_ptr<WritableFile> Win32FileSystem::NewTempFile(const std::string& folder) {
  for (int attempt = 0;; ++attempt) {
    std::string path = TempNameIn(folder);
    const HANDLE handle =
        // Shared for deletion only: a failed write removes the file
        // before closing it, and the name goes with the last handle.
        CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      return std::make_unique<Win32WritableFile>(handle, std::move(path));
    }
    const DWORD error = GetLastError();
    if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == 100) {
      throw Win32FileError(path, error);
    }
  }
}

namespace {

// A read-only file is replaced and removed as on POSIX systems, where
// only its folder's permissions decide; its attribute comes back when
// the step fails all the same.
template <typename Step>
bool EvenIfReadOnly(const std::wstring& path, Step step) {
  if (step()) return true;
  const DWORD error = GetLastError();
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (error != ERROR_ACCESS_DENIED || attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_READONLY) == 0 ||
      !SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
    SetLastError(error);
    return false;
  }
  if (step()) return true;
  const DWORD again = GetLastError();
  SetFileAttributesW(path.c_str(), attributes);
  SetLastError(again);
  return false;
}

}  // namespace

void Win32FileSystem::RenameFile(const std::string& from, const std::string& to) {
  const std::wstring wide_from = WidePath(from);
  const std::wstring wide_to = WidePath(to);
  if (!EvenIfReadOnly(wide_to, [&] {
        return MoveFileExW(wide_from.c_str(), wide_to.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
      })) {
    ThrowLastError(to);
  }
}

std::optional<std::string> Win32FileSystem::ReplaceKeepingOld(const std::string& from,
                                                              const std::string& to) {
  const std::wstring wide_from = WidePath(from);
  const std::wstring wide_to = WidePath(to);
  // A file saved under to or removed from it meanwhile only sends this
  // round again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string backup = TempNameIn(ExtractFilePath(to));
    const std::wstring wide_backup = WidePath(backup);
    if (EvenIfReadOnly(wide_to, [&] {
          return ReplaceFileW(wide_to.c_str(), wide_from.c_str(), wide_backup.c_str(),
                              REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                              nullptr, nullptr) != 0;
        })) {
      return backup;
    }
    const DWORD error = GetLastError();
    switch (error) {
      case ERROR_FILE_NOT_FOUND:
        if (MoveFileExW(wide_from.c_str(), wide_to.c_str(), MOVEFILE_WRITE_THROUGH)) {
          return std::nullopt;
        }
        if (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS) {
          continue;
        }
        ThrowLastError(to);
      case ERROR_ALREADY_EXISTS:
      case ERROR_FILE_EXISTS:
        continue;  // the backup's name was taken
      case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
        // The older file is under the backup name and the new one could
        // not take its place: the older one goes back.
        MoveFileExW(wide_backup.c_str(), wide_to.c_str(), MOVEFILE_WRITE_THROUGH);
        throw Win32FileError(to, error);
      case ERROR_INVALID_FUNCTION:
      case ERROR_NOT_SUPPORTED:
      case ERROR_CALL_NOT_IMPLEMENTED:
        throw FileError(to, EOPNOTSUPP);
      default:
        throw Win32FileError(to, error);
    }
  }
  throw FileError(to, EBUSY);
}

void Win32FileSystem::RenameFileNoReplace(const std::string& from, const std::string& to) {
  if (!MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_WRITE_THROUGH)) {
    ThrowLastError(to);
  }
}

void Win32FileSystem::RemoveFile(const std::string& path) {
  const std::wstring wide = WidePath(path);
  if (!EvenIfReadOnly(wide, [&] { return DeleteFileW(wide.c_str()) != 0; })) {
    ThrowLastError(path);
  }
}

void Win32FileSystem::SyncFolder(const std::string& folder) {
  const std::string name = folder.empty() ? "." : folder;
  if (!IsFolder(WidePath(name))) {
    const DWORD error = GetLastError();
    if (error == ERROR_SUCCESS) throw FileError(name, ENOTDIR);
    throw Win32FileError(name, error);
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
    throw Win32FileError(path, error);
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(name.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(name.get(), &info)) {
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
  entry.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileEntry::Kind::kOther
                                                                  : FileEntry::Kind::kRegular;
  entry.identity = IdentityOf(info);
  return entry;
}

bool Win32FileSystem::Exists(const std::string& path) {
  const std::optional<std::wstring> wide = WidenUtf8(path);
  return wide && GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void Win32FileSystem::SyncDeferred() {}

std::string Win32FileSystem::FinalPath(const std::string& path) {
  const std::wstring wide = WidePath(path);
  {
    ScopedHandle entry(OpenForInformation(wide, FILE_FLAG_OPEN_REPARSE_POINT));
    BY_HANDLE_FILE_INFORMATION info;
    if (!entry.ok() || !GetFileInformationByHandle(entry.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
      return path;
    }
  }
  // A dangling link has no target to open: it stays as it is.
  ScopedHandle target(OpenForInformation(wide, 0));
  if (!target.ok()) return path;
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(target.get(), name.data(), static_cast<DWORD>(name.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) ThrowLastError(path);
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(length);
  }
  // The "\\?\" form the call gives back, as a plain path.
  if (name.starts_with(L"\\\\?\\UNC\\")) {
    name = L"\\\\" + name.substr(8);
  } else if (name.starts_with(L"\\\\?\\")) {
    name = name.substr(4);
  }
  return Utf8(name);
}

bool Win32FileSystem::MakeFolder(const std::string& path, uint32_t) {
  if (CreateDirectoryW(WidePath(path).c_str(), nullptr)) return true;
  if (GetLastError() == ERROR_ALREADY_EXISTS) return false;
  ThrowLastError(path);
}

std::optional<int64_t> Win32FileSystem::ModificationTime(const std::string& path) {
  // Links followed, as a program opening the file would.
  ScopedHandle file(OpenForInformation(WidePath(path), 0));
  BY_HANDLE_FILE_INFORMATION info;
  if (!file.ok()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
    throw Win32FileError(path, error);
  }
  if (!GetFileInformationByHandle(file.get(), &info)) ThrowLastError(path);
  return NanosecondsOf(info.ftLastWriteTime);
}

FileContent Win32StandardStreams::ReadInput(const std::string& name, int64_t max_size) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  FileContent content;
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return content;
  ReadToEnd([&](uint8_t* data, size_t count) { return ReadUpTo(input, name, data, count); }, name,
            max_size, content);
  // Redirected from a file: its outputs are no more writable than it is.
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(input) == FILE_TYPE_DISK && GetFileInformationByHandle(input, &info)) {
    content.access = FileAccess{PermissionsOf(info), std::nullopt, std::nullopt};
  }
  return content;
}

std::unique_ptr<WritableFile> Win32StandardStreams::Output(const std::string& name) {
  return std::make_unique<StandardOutputFile>(GetStdHandle(STD_OUTPUT_HANDLE), name);
}

std::string TempNameIn(const std::string& folder) {
  static std::mt19937_64 random{std::random_device{}() ^
                                (static_cast<uint64_t>(GetCurrentProcessId()) << 32) ^
                                GetTickCount64()};
  return RandomTempName(folder, random);
}

bool HasReadOnlyAttribute(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

}  // namespace dunra
