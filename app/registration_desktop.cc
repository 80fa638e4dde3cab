// The desktop's side of the registration, where there is one.
#include "app/registration.h"

namespace dunra {

XdgFileType DunXdgFileType(const std::string& program_path,
                           std::span<const uint8_t> icon_png) {
  return XdgFileType{
      .mime_type = kDunMimeType,
      .glob = std::string("*") + kDunExtension,
      .comment = kDunTypeDescription,
      .application_id = "dunra",
      .application_name = "Dunra",
      .program_path = program_path,
      .icon_png = {icon_png.begin(), icon_png.end()},
  };
}

void RegisterFileType(RegistrationTargets& targets, const std::string& program_path,
                      std::span<const uint8_t> icon_png) {
  RegisterFileTypeValues(targets.registry, program_path);
  if (targets.data_home.empty()) return;
  try {
    RegisterXdgFileType(targets.file_system, targets.tools, targets.data_home,
                        DunXdgFileType(program_path, icon_png));
  } catch (const FileError&) {
    // Shown as a refused registry write would be.
    throw RegistrationError("");
  }
}

}  // namespace dunra
