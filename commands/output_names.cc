/*
 * Derives output names in both directions. Compressing replaces the source's extension with ".dun"
 * and stores up to three bytes of that extension. Extracting replaces the last three bytes of the
 * compressed name with the stored bytes. Any byte that could hold a control character or let the
 * name leave its folder is refused with kUnsafeExtension.
 */
#include "commands/output_names.h"

#include <algorithm>
#include <optional>

#include "commands/command_error.h"
#include "platform/extension_code_page.h"
#include "platform/file_name.h"

namespace dunra {
namespace {

// Zero is left out on purpose: in a stored extension, zero is padding that ends it.
bool IsControlByte(uint8_t b) { return (b >= 0x01 && b <= 0x1F) || b == 0x7F; }

// The result keeps its leading dot, which the substr(1) in StoredExtension and the length cut in
// CompressedName rely on.
std::string ExtensionOf(const std::string& path) {
  std::string ext = ExtractFileExt(path);
  if (ext.empty()) {
    throw CommandError(Failure::kNoExtension, "no extension to store");
  }
  return ext;
}

}  // namespace

ContentExt StoredExtension(const std::string& path) {
  const std::optional<std::string> bytes = ExtensionToStoredBytes(ExtensionOf(path).substr(1));
  if (!bytes) {
    throw CommandError(Failure::kUnsafeExtension,
                       "the extension holds characters the code page lacks");
  }
  ContentExt stored{};
  // Only the first three bytes are kept, and shorter extensions stay zero-padded: "html" stores
  // "htm", "cc" stores 'c','c',0.
  for (size_t i = 0; i < stored.size() && i < bytes->size(); ++i) {
    stored[i] = static_cast<uint8_t>((*bytes)[i]);
    if (IsControlByte(stored[i])) {
      throw CommandError(Failure::kUnsafeExtension, "the extension holds a control byte");
    }
  }
  return stored;
}

std::string CompressedName(const std::string& path) {
  const std::string ext = ExtensionOf(path);
  return path.substr(0, path.size() - ext.size()) + ".dun";
}

std::string ExtractedName(const std::string& path, const ContentExt& ext) {
  const std::string name = ExtractFileName(path);
  // Exactly ext.size() bytes are cut whatever they are, so "abc" with "txt" becomes "txt".
  if (name.size() < ext.size()) {
    throw CommandError(Failure::kUnsafeExtension, "name too short to take the stored extension");
  }
  std::string bytes;
  for (uint8_t b : ext) {
    // The first zero ends the extension, so "c\0/" yields "c" and the '/' is never seen.
    if (b == 0) break;
    bytes += static_cast<char>(b);
  }
  // Checked as name characters: a trail byte of a double-byte character
  // may equal a delimiter.
  const std::optional<std::string> stored = ExtensionFromStoredBytes(bytes);
  if (!stored) {
    throw CommandError(Failure::kUnsafeExtension, "unsafe stored extension");
  }
  for (char c : *stored) {
    if (IsControlByte(static_cast<uint8_t>(c)) ||
        kPathDelimiters.find(c) != std::string_view::npos) {
      throw CommandError(Failure::kUnsafeExtension, "unsafe stored extension");
    }
  }
  // For "notes.dun" with "txt": cutting "dun" leaves "notes.", and adding "txt" gives "notes.txt".
  const std::string new_name = name.substr(0, name.size() - ext.size()) + *stored;
  if (new_name.empty() || new_name == "." || new_name == "..") {
    throw CommandError(Failure::kUnsafeExtension, "the stored extension leaves no file name");
  }
  return path.substr(0, path.size() - name.size()) + new_name;
}

}  // namespace dunra
