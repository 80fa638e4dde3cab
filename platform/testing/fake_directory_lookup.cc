/*
 * Resolves absolute paths against an in-memory tree of named entries, giving the last component
 * back under the spelling it was stored with. Add builds the tree one component at a time and
 * matches names exactly. StoredName walks the folders with Find, which falls back to a
 * case-insensitive match when the lookup was built case-insensitive, and it lets the last
 * component be a wildcard pattern. Every path given to StoredName is recorded in looked_up first,
 * even when it is rejected.
 */
#include "platform/testing/fake_directory_lookup.h"

#include <fnmatch.h>
#include <strings.h>

namespace dunra {
namespace {

// Splits a path after its first character at each '/', so the caller must pass a non-empty path
// that starts with '/'. A trailing slash gives an empty last part: "/a/b/" yields {"a", "b", ""},
// and "/" yields {""}.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 1;  // past the leading '/'
  while (true) {
    const size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash - start));
    if (slash == std::string::npos) return parts;
    start = slash + 1;
  }
}

}  // namespace

// An exact match wins over a case-insensitive one. With both "Readme" and "README" present, asking
// for "README" finds that entry even when "Readme" was added first.
FakeDirectoryLookup::Entry* FakeDirectoryLookup::Find(Entry& folder, const std::string& name) {
  for (Entry& child : folder.children) {
    if (child.name == name) return &child;
  }
  if (!case_insensitive_) return nullptr;
  for (Entry& child : folder.children) {
    if (strcasecmp(child.name.c_str(), name.c_str()) == 0) return &child;
  }
  return nullptr;
}

// Matching is exact here whatever case_insensitive_ is, so adding "/A" after "/a" makes two
// siblings.
void FakeDirectoryLookup::Add(const std::string& stored_path) {
  Entry* folder = &root_;
  for (const std::string& part : Components(stored_path)) {
    Entry* child = nullptr;
    for (Entry& existing : folder->children) {
      if (existing.name == part) child = &existing;
    }
    if (child == nullptr) {
      folder->children.push_back(Entry{part, {}});
      // The child is taken after push_back, because the push may move the sibling entries.
      child = &folder->children.back();
    }
    folder = child;
  }
}

std::optional<std::string> FakeDirectoryLookup::StoredName(const std::string& path) {
  looked_up.push_back(path);
  // Relative paths and the empty string are unknown; they are not resolved against CurrentFolder.
  if (path.empty() || path[0] != '/') return std::nullopt;
  const std::vector<std::string> parts = Components(path);
  Entry* folder = &root_;
  // Every part but the last is looked up as a folder, and a missing one ends the lookup.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    folder = Find(*folder, parts[i]);
    if (folder == nullptr) return std::nullopt;
  }
  const std::string& name = parts.back();
  // A path ending in '/' has an empty last part, so it has no stored name.
  if (name.empty()) return std::nullopt;
  if (const Entry* entry = Find(*folder, name)) return entry->name;
  // Only a last part that holds a wildcard character goes on to pattern matching, and the first
  // matching child in insertion order wins. FNM_PERIOD keeps a wildcard from matching a leading
  // dot, and FNM_NOESCAPE treats a backslash as an ordinary character.
  if (name.find_first_of("*?[") == std::string::npos) return std::nullopt;
  const int flags = FNM_PERIOD | FNM_NOESCAPE | (case_insensitive_ ? FNM_CASEFOLD : 0);
  for (const Entry& child : folder->children) {
    if (fnmatch(name.c_str(), child.name.c_str(), flags) == 0) {
      return child.name;
    }
  }
  return std::nullopt;
}

}  // namespace dunra
