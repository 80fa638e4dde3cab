/*
 * Names the registry hives and turns a key path given to OpenKey into the full path it denotes,
 * starting from the root or from the current key. RegistryError keeps the value name and the
 * reason apart from its message.
 */
#include "platform/registry_store.h"

#include <utility>

namespace dunra {

RegistryError::RegistryError(const std::string& value_name, std::string reason)
    : std::runtime_error("registry value '" + value_name + "' not set"),
      value_name_(value_name),
      reason_(std::move(reason)) {}

std::string_view RegistryRootName(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::kCurrentUser:
      return "HKEY_CURRENT_USER";
    case RegistryRoot::kClassesRoot:
      return "HKEY_CLASSES_ROOT";
  }
  return "";
}

std::optional<std::string> ResolveKeyPath(RegistryRoot root,
                                          const std::optional<std::string>& current_key,
                                          std::string_view path) {
  std::string full;
  // A leading '\' always starts from the hive, even when a key is open.
  if (!path.empty() && path.front() == '\\') {
    path.remove_prefix(1);
    full = RegistryRootName(root);
  } else {
    full = current_key ? *current_key : std::string(RegistryRootName(root));
  }
  // A path that was only "\" is empty here and resolves to nothing.
  if (path.empty()) return std::nullopt;
  size_t start = 0;
  while (true) {
    const size_t end = path.find('\\', start);
    // When end is npos, end - start still reaches past the last part, so the last part is taken
    // whole. For example, "a\b" under kClassesRoot with no key open gives "HKEY_CLASSES_ROOT\a\b".
    const std::string_view part = path.substr(start, end - start);
    if (part.empty()) return std::nullopt;
    full += '\\';
    full += part;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return full;
}

}  // namespace dunra
