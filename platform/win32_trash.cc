#include "platform/win32_trash.h"

#include <windows.h>
#include <shellapi.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/file_name.h"
#include "platform/file_system.h"
#include "platform/win32_file_system.h"
#include "platform/win32_text.h"

namespace dunra {
namespace {

// Whether the shell would move a file at this full path to the Recycle
// Bin. Where it would not (a removable drive, a network share, a bin that
// is not there), the shell's delete removes the file for good without a
// word, and nothing afterwards can tell.
bool WouldBeRecycled(const wchar_t* full_path) {
  static wchar_t root[32768];
  if (!GetVolumePathNameW(full_path, root, 32768)) return false;
  if (GetDriveTypeW(root) != DRIVE_FIXED) return false;
  SHQUERYRBINFO bin{};
  bin.cbSize = sizeof bin;
  return SUCCEEDED(SHQueryRecycleBinW(root, &bin));
}

// A second name in its folder for the file at path: a hard link, or a
// copy where there are none, and for a read-only file, whose attribute a
// link shares with the bin's entry and which would keep the link from
// being removed.
std::string SecondName(const std::string& path) {
  const std::wstring wide = WidePath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) ThrowLastError(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string second = TempNameIn(ExtractFilePath(path));
    const std::wstring wide_second = WidePath(second);
    if ((attributes & FILE_ATTRIBUTE_READONLY) == 0 &&
        CreateHardLinkW(wide_second.c_str(), wide.c_str(), nullptr)) {
      return second;
    }
    if (CopyFileW(wide.c_str(), wide_second.c_str(), TRUE)) return second;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      throw Win32FileError(path, error);
    }
  }
  throw FileError(path, EBUSY);
}

void RemoveSecondName(const std::string& second) {
  const std::wstring wide = WidePath(second);
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);  // a copy's own
  DeleteFileW(wide.c_str());
}

}  // namespace

TrashedFile Win32Trash::MoveToTrash(const std::string& path) {
  // The shell takes a list of full paths, each ended by a zero, and the
  // list by one more.
  const std::optional<std::wstring> wide = WidenUtf8(path);
  if (!wide) throw FileError(path, EINVAL);
  static wchar_t full[32768];
  const DWORD length = GetFullPathNameW(wide->c_str(), 32768, full, nullptr);
  if (length == 0 || length >= 32768) throw FileError(path, ENAMETOOLONG);
  std::wstring from(full, length);
  if (!WouldBeRecycled(from.c_str())) {
    throw FileError(path, ENOTSUP, "no Recycle Bin to move it to");
  }
  const std::string second = SecondName(path);
  from.push_back(L'\0');
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  if (SHFileOperationW(&operation) != 0 || operation.fAnyOperationsAborted ||
      GetFileAttributesW(from.c_str()) != INVALID_FILE_ATTRIBUTES) {
    RemoveSecondName(second);
    throw FileError(path, EACCES, "cannot be moved to the Recycle Bin");
  }
  return TrashedFile{path, second, ""};
}

void Win32Trash::Restore(const TrashedFile& file) {
  if (!MoveFileExW(WidePath(file.trashed_path).c_str(), WidePath(file.original_path).c_str(),
                   MOVEFILE_WRITE_THROUGH)) {
    ThrowLastError(file.original_path);
  }
}

void Win32Trash::Settle(const TrashedFile& file) { RemoveSecondName(file.trashed_path); }

}  // namespace dunra
