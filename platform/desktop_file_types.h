// The desktop's own record of which program opens which file type, where
// the desktop keeps one apart from the registry values.
#ifndef DUNRA_PLATFORM_DESKTOP_FILE_TYPES_H_
#define DUNRA_PLATFORM_DESKTOP_FILE_TYPES_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dunra {

struct DesktopFileType {
  std::string mime_type;  // "application/x-dunra-compressed"
  std::string glob;       // "*.dun", matched in any letter case
  std::string comment;    // the type's description, in English
  // The description in other languages: {language, text}.
  std::vector<std::pair<std::string, std::string>> translated_comments;
  std::string application_id;     // the per-user entry's name: "dunra"
  std::string application_name;   // "Dunra"
  std::string program_path;       // absolute path of the program to open with
  std::vector<uint8_t> icon_png;  // 32 x 32
  // The entry an installed copy of the program carries: where it opens
  // this very program, the per-user entry stands aside for it.
  std::string installed_entry_id;  // "io.github.dunra.Dunra"
};

class DesktopFileTypes {
 public:
  virtual ~DesktopFileTypes() = default;
  // Makes the type known. Throws FileError when a file cannot be written.
  // Returns the database refreshes that failed: they run again at the
  // next start.
  [[nodiscard]] virtual std::vector<std::string> Register(const DesktopFileType& type) = 0;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_DESKTOP_FILE_TYPES_H_
