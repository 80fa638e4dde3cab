// The bytes a compressed file stores for its source's extension. Files
// made on Windows hold the extension in the system's ANSI code page, so
// there the program's UTF-8 names go through that code page both ways;
// elsewhere the bytes are the name's own. ASCII extensions give the same
// bytes everywhere.
#ifndef DUNRA_PLATFORM_EXTENSION_CODE_PAGE_H_
#define DUNRA_PLATFORM_EXTENSION_CODE_PAGE_H_

#include <optional>
#include <string>

namespace dunra {

// The stored bytes for an extension (the part after its dot); nullopt
// when a character has no place in the code page.
std::optional<std::string> ExtensionToStoredBytes(const std::string& extension);

// The name characters that stored bytes stand for; a double-byte
// character cut short by the three-byte field is left out. nullopt when
// the bytes make no text.
std::optional<std::string> ExtensionFromStoredBytes(const std::string& bytes);

}  // namespace dunra

#endif  // DUNRA_PLATFORM_EXTENSION_CODE_PAGE_H_
