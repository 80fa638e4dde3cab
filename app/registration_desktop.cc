// The desktop's side of the registration, where there is one.
#include "app/registration.h"

#include <memory>
#include <vector>

namespace dunra {
namespace {

void Note(const RegistrationTargets& targets, const std::string& text) {
  if (targets.diagnostics != nullptr) *targets.diagnostics << "dunra: " << text << '\n';
}

// Without the lock, a start that rewrites the store from an older reading
// can undo another's values; the rewrites end once the values stay.
constexpr int kMaxUnlockedRewrites = 100;

// Two starts at once (a file manager opening two files) would otherwise
// rewrite the store and run the desktop's refreshers side by side. Without
// the lock the registration still runs, rewriting until the values stay.
std::unique_ptr<HeldLock> LockRegistration(const RegistrationTargets& targets) {
  if (targets.locks == nullptr || targets.lock_path.empty()) return nullptr;
  try {
    return targets.locks->Lock(targets.lock_path);
  } catch (const FileError& error) {
    Note(targets, "registering without a lock: " + error.path() + ": " + error.what());
    return nullptr;
  }
}

void RegisterValuesUnlocked(const RegistrationTargets& targets,
                            const std::string& program_path) {
  for (int rewrite = 1;; ++rewrite) {
    const bool last = rewrite == kMaxUnlockedRewrites;
    try {
      // Only the last try's failure is the one to tell.
      RegisterFileTypeValues(targets.registry, program_path,
                             last ? targets.diagnostics : nullptr);
      if (HoldsFileTypeRegistration(targets.registry, program_path)) return;
    } catch (const RegistrationError&) {
      if (last) throw;
    }
    if (last) {
      Note(targets, "cannot register the file type: other writers keep replacing its values");
      throw RegistrationError("");
    }
  }
}

}  // namespace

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
  const std::unique_ptr<HeldLock> lock = LockRegistration(targets);
  const bool lock_wanted = targets.locks != nullptr && !targets.lock_path.empty();
  if (lock || !lock_wanted) {
    RegisterFileTypeValues(targets.registry, program_path, targets.diagnostics);
  } else {
    RegisterValuesUnlocked(targets, program_path);
  }
  if (targets.data_home.empty()) return;
  std::vector<std::string> refresh_failures;
  try {
    refresh_failures = RegisterXdgFileType(targets.file_system, targets.tools,
                                           targets.data_home,
                                           DunXdgFileType(program_path, icon_png));
  } catch (const FileError& error) {
    Note(targets, "cannot write the desktop files: " + error.path() + ": " + error.what());
    // Shown as a refused registry write would be.
    throw RegistrationError("");
  }
  for (const std::string& failure : refresh_failures) {
    Note(targets, failure + "; it runs again at the next start");
  }
}

}  // namespace dunra
