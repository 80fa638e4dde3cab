#include "platform/extension_code_page.h"

namespace dunra {

// Names are bytes here; a stored extension is those bytes as they are.
std::optional<std::string> ExtensionToStoredBytes(const std::string& extension) {
  return extension;
}

std::optional<std::string> ExtensionFromStoredBytes(const std::string& bytes) { return bytes; }

}  // namespace dunra
