/*
 * Gives the stored name of the entry a path names by asking the find calls for it. Share roots,
 * paths with no last name and paths that cannot be widened give nullopt. It also gives the
 * process's current folder.
 */
#include "platform/win32_directory_lookup.h"

#include <windows.h>

#include <vector>

#include "platform/file_name.h"
#include "platform/file_system.h"
#include "platform/win32_text.h"

namespace dunra {
namespace {

bool IsDotEntry(const wchar_t* name) {
  return (name[0] == L'.' && name[1] == L'\0') ||
         (name[0] == L'.' && name[1] == L'.' && name[2] == L'\0');
}

// "\\server\share" and "\\server": no entry of a folder.
bool IsShareRoot(const std::string& path) {
  if (path.size() < 2 || kPathDelimiters.find(path[0]) == std::string::npos ||
      kPathDelimiters.find(path[1]) == std::string::npos) {
    return false;
  }
  int separators = 0;
  for (size_t i = 2; i < path.size(); ++i) {
    if (path[i] == '\\' || path[i] == '/') ++separators;
  }
  // Separators after the leading two: "\\server" has 0 and "\\server\share" has 1, while
  // "\\server\share\f" has 2 and names an entry.
  return separators <= 1;
}

}  // namespace

std::optional<std::string> Win32DirectoryLookup::StoredName(const std::string& path) {
  const std::string name = ExtractFileName(path);
  // A root, a bare drive, a trailing delimiter.
  if (name.empty() || IsShareRoot(path)) return std::nullopt;
  std::wstring wide;
  try {
    wide = WidePath(path);
  } catch (const FileError&) {
    return std::nullopt;
  }
  WIN32_FIND_DATAW found;
  const HANDLE search =
      FindFirstFileExW(wide.c_str(), FindExInfoStandard, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  bool have = true;
  // A wildcard may match "." or ".." first; if nothing else matches, no name is given.
  while (have && IsDotEntry(found.cFileName)) {
    have = FindNextFileW(search, &found) != 0;
  }
  FindClose(search);
  if (!have) return std::nullopt;
  return Utf8(found.cFileName);
}

std::string Win32DirectoryLookup::CurrentFolder() {
  const DWORD needed = GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) return std::string();
  std::vector<wchar_t> buffer(needed);
  const DWORD length = GetCurrentDirectoryW(needed, buffer.data());
  // The first call counts the terminator and the second does not; a length that reaches needed
  // means the folder's name grew between the two calls.
  if (length == 0 || length >= needed) return std::string();
  return Utf8(std::wstring(buffer.data(), length));
}

}  // namespace dunra
