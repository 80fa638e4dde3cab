#include "platform/win32_trash.h"

#include <windows.h>
#include <shellapi.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/file_system.h"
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
  from.push_back(L'\0');
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  if (SHFileOperationW(&operation) != 0 || operation.fAnyOperationsAborted) {
    throw FileError(path, EACCES, "cannot be moved to the Recycle Bin");
  }
  if (GetFileAttributesW(from.c_str()) != INVALID_FILE_ATTRIBUTES) {
    throw FileError(path, EACCES, "cannot be moved to the Recycle Bin");
  }
  return TrashedFile{path, "", ""};
}

void Win32Trash::Restore(const TrashedFile& file) {
  throw FileError(file.original_path, ENOTSUP, "left in the Recycle Bin");
}

}  // namespace dunra
