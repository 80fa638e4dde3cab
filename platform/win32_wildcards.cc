#include "platform/win32_wildcards.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/win32_text.h"

namespace dunra {
namespace {

bool SameLetter(wchar_t a, wchar_t b) {
  return CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL;
}

// Matched here against the long name alone: the system's own matching
// also tries the short (8.3) name, so that "*.txt" would take "a.txtx".
bool Matches(std::wstring_view pattern, std::wstring_view name) {
  size_t p = 0;
  size_t n = 0;
  std::optional<size_t> star;  // the last '*' seen, and where it resumed
  size_t resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == L'*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == L'?' || SameLetter(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (star) {
      p = *star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

bool NameOrder(const std::wstring& a, const std::wstring& b) {
  const int order = CompareStringOrdinal(a.data(), int(a.size()), b.data(), int(b.size()), TRUE);
  return order != CSTR_EQUAL ? order == CSTR_LESS_THAN : a < b;
}

}  // namespace

std::vector<std::string> MatchingFiles(const std::string& pattern) {
  const size_t name_start = pattern.find_last_of("\\/:") + 1;  // npos + 1 is 0
  const std::string folder = pattern.substr(0, name_start);
  const std::optional<std::wstring> wide_pattern = WidenUtf8(pattern.substr(name_start));
  if (!wide_pattern || folder.find_first_of("*?") != std::string::npos) return {};
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW(WidePath(folder + "*").c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return {};
  do {
    const std::wstring name = found.cFileName;
    // As del and dir: a hidden or system file is named, never matched.
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
    if (name != L"." && name != L".." && Matches(*wide_pattern, name)) {
      names.push_back(name);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end(), NameOrder);
  std::vector<std::string> files;
  for (const std::wstring& name : names) files.push_back(folder + Utf8(name));
  return files;
}

}  // namespace dunra
