// The ".dun" file type's registration, written at every start: four
// values under the classes root of the registry, and on a freedesktop
// system the same association made known to the desktop.
#ifndef DUNRA_APP_REGISTRATION_H_
#define DUNRA_APP_REGISTRATION_H_

#include <cstdint>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/desktop_file_types.h"
#include "platform/file_lock.h"
#include "platform/registry_store.h"

namespace dunra {

inline constexpr char kDunExtension[] = ".dun";
inline constexpr char kDunClassName[] = "DUN_auto_file";
inline constexpr char kDunTypeDescription[] = "Dunra圧縮ﾌｧｲﾙ";
inline constexpr char kDunMimeType[] = "application/x-dunra-compressed";

// "program" "%1": the program opens the file it is given as one argument.
std::string OpenCommand(const std::string& program_path);
// The program's folder, then "dun.ico,0": the icon file beside it.
std::string IconLocation(const std::string& program_path);

// The four values, each into its key, created as needed:
//   .dun                              -> DUN_auto_file
//   DUN_auto_file                     -> the type's description
//   DUN_auto_file\shell\open\command  -> OpenCommand
//   DUN_auto_file\DefaultIcon         -> IconLocation
// Throws RegistryError at the first refused write; what was written
// before stays (a store that holds the changes for one rewrite at the
// end has written none).
void WriteFileTypeRegistration(RegistryStore& registry, const std::string& program_path);

// Whether the store holds the four values now.
bool HoldsFileTypeRegistration(RegistryStore& registry, const std::string& program_path);

// The desktop's view of the same type.
DesktopFileType DunDesktopFileType(const std::string& program_path,
                                   std::span<const uint8_t> icon_png);

// A refused registration, with the message start-up shows: it names the
// registry value that could not be set.
class RegistrationError : public std::runtime_error {
 public:
  explicit RegistrationError(const std::string& value_name);
};

// The four values alone, a refused write thrown as RegistrationError, its
// reason written to diagnostics first: what start-up runs where no desktop
// keeps a database of file types.
void RegisterFileTypeValues(RegistryStore& registry, const std::string& program_path,
                            std::ostream* diagnostics = nullptr);

// What start-up runs, one start at a time (under the lock, when given):
// the four values, then the desktop's record of the type, where there is
// one. A failure of either throws RegistrationError, its reason written to
// diagnostics first. A desktop database refresh that fails is only
// reported there: the next start runs it again.
struct RegistrationTargets {
  RegistryStore& registry;
  DesktopFileTypes* desktop = nullptr;  // null: the registry values alone
  FileLocks* locks = nullptr;
  std::string lock_path = {};           // see RegistrationLockPath
  std::ostream* diagnostics = nullptr;  // the terminal; null: silent
};
void RegisterFileType(RegistrationTargets& targets, const std::string& program_path,
                      std::span<const uint8_t> icon_png);

// The lock beside a registry kept in a file; empty for none.
std::string RegistrationLockPath(const std::string& registry_file);

}  // namespace dunra

#endif  // DUNRA_APP_REGISTRATION_H_
