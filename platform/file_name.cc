#include "platform/file_name.h"

namespace dunra {
namespace {

// Index just past the last delimiter: where the name part starts.
size_t NameStart(const std::string& path) {
  const size_t last = path.find_last_of(kPathDelimiters);
  return last == std::string::npos ? 0 : last + 1;
}

bool IsSeparator(char c) { return kFolderSeparators.find(c) != std::string_view::npos; }

// "C:" at the start of path.
bool HasDrive(const std::string& path) {
  const unsigned char letter = path.empty() ? 0 : static_cast<unsigned char>(path[0]);
  return kFolderSeparator == '\\' && path.size() >= 2 && path[1] == ':' &&
         ((letter | 0x20) >= 'a' && (letter | 0x20) <= 'z');
}

}  // namespace

std::optional<std::string> AbsolutePath(const std::string& path,
                                        const std::string& current_folder) {
  if (!path.empty() && IsSeparator(path[0])) return path;
  std::string rest = path;
  if (HasDrive(path)) {
    if (path.size() > 2 && IsSeparator(path[2])) return path;
    // "C:x" is relative to C's current folder, known only when it is ours.
    if (!HasDrive(current_folder) || (current_folder[0] | 0x20) != (path[0] | 0x20)) {
      return std::nullopt;
    }
    rest = path.substr(2);
  }
  if (rest.empty()) return path;  // nothing to place: "", "C:"
  if (current_folder.empty()) return std::nullopt;
  std::string absolute = current_folder;
  if (!IsSeparator(absolute.back())) absolute += kFolderSeparator;
  return absolute + rest;
}

std::string ExtractFilePath(const std::string& path) { return path.substr(0, NameStart(path)); }

std::string ExtractFileName(const std::string& path) { return path.substr(NameStart(path)); }

std::string ExtractFileExt(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < NameStart(path)) return {};
  return path.substr(dot);
}

std::string AnsiUpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace dunra
