#include "app/registration.h"

#include <memory>
#include <vector>

#include "platform/file_name.h"
#include "platform/file_system.h"

namespace dunra {
namespace {

// Closes the key opened last, and forgets changes not committed, however
// the sequence ends.
class OpenKeyCloser {
 public:
  explicit OpenKeyCloser(RegistryStore& registry) : registry_(registry) {}
  ~OpenKeyCloser() {
    registry_.DropChanges();
    registry_.CloseKey();
  }

 private:
  RegistryStore& registry_;
};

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

}  // namespace

std::string OpenCommand(const std::string& program_path) {
  return "\"" + program_path + "\" \"%1\"";
}

std::string IconLocation(const std::string& program_path) {
  return ExtractFilePath(program_path) + "dun.ico,0";
}

void WriteFileTypeRegistration(RegistryStore& registry, const std::string& program_path) {
  OpenKeyCloser closer(registry);
  // One rewrite of a store kept in a file, not one for each key and value.
  registry.BeginChanges();
  registry.SetRootKey(RegistryRoot::kClassesRoot);
  // OpenKey's result is not needed: after a failed open no key is current,
  // so the write that follows is refused and reports the failure.
  registry.OpenKey(std::string("\\") + kDunExtension, true);
  registry.WriteString("", kDunClassName);
  registry.OpenKey(std::string("\\") + kDunClassName, true);
  registry.WriteString("", kDunTypeDescription);
  registry.OpenKey(std::string("\\") + kDunClassName + "\\shell\\open\\command", true);
  registry.WriteString("", OpenCommand(program_path));
  registry.OpenKey(std::string("\\") + kDunClassName + "\\DefaultIcon", true);
  registry.WriteString("", IconLocation(program_path));
  registry.CommitChanges();
}

bool HoldsFileTypeRegistration(RegistryStore& registry, const std::string& program_path) {
  const std::string type = std::string("\\") + kDunClassName;
  const auto holds = [&](const std::string& key, const std::string& data) {
    return registry.HoldsString(RegistryRoot::kClassesRoot, key, "", data);
  };
  return holds(std::string("\\") + kDunExtension, kDunClassName) &&
         holds(type, kDunTypeDescription) &&
         holds(type + "\\shell\\open\\command", OpenCommand(program_path)) &&
         holds(type + "\\DefaultIcon", IconLocation(program_path));
}

RegistrationError::RegistrationError(const std::string& value_name)
    : std::runtime_error("'" + value_name + "' の設定に失敗しました") {}

void RegisterFileTypeValues(RegistryStore& registry, const std::string& program_path,
                            std::ostream* diagnostics) {
  try {
    WriteFileTypeRegistration(registry, program_path);
  } catch (const RegistryError& error) {
    if (diagnostics != nullptr) {
      *diagnostics << "dunra: cannot register the file type: "
                   << (error.reason().empty() ? std::string(error.what()) : error.reason()) << '\n';
    }
    throw RegistrationError(error.value_name());
  }
}

namespace {

void RegisterValuesUnlocked(const RegistrationTargets& targets, const std::string& program_path) {
  for (int rewrite = 1;; ++rewrite) {
    const bool last = rewrite == kMaxUnlockedRewrites;
    try {
      // Only the last try's failure is the one to tell.
      RegisterFileTypeValues(targets.registry, program_path, last ? targets.diagnostics : nullptr);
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

DesktopFileType DunDesktopFileType(const std::string& program_path,
                                   std::span<const uint8_t> icon_png) {
  return DesktopFileType{
      .mime_type = kDunMimeType,
      .glob = std::string("*") + kDunExtension,
      .comment = "Dunra compressed file",
      .translated_comments = {{"ja", kDunTypeDescription}},
      .application_id = "dunra",
      .application_name = "Dunra",
      .program_path = program_path,
      .icon_png = {icon_png.begin(), icon_png.end()},
      .installed_entry_id = "io.github.dunra.Dunra",
  };
}

void RegisterFileType(RegistrationTargets& targets, const std::string& program_path,
                      std::span<const uint8_t> icon_png) {
  const std::unique_ptr<HeldLock> lock = LockRegistration(targets);
  const bool lock_wanted = targets.locks != nullptr && !targets.lock_path.empty();
  // Only a start that holds the lock knows no other is writing the store.
  if (lock) targets.registry.RemoveLeftovers();
  if (lock || !lock_wanted) {
    RegisterFileTypeValues(targets.registry, program_path, targets.diagnostics);
  } else {
    RegisterValuesUnlocked(targets, program_path);
  }
  if (targets.desktop == nullptr) return;
  std::vector<std::string> refresh_failures;
  try {
    refresh_failures = targets.desktop->Register(DunDesktopFileType(program_path, icon_png));
  } catch (const FileError& error) {
    Note(targets, "cannot write the desktop files: " + error.path() + ": " + error.what());
    // Shown as a refused registry write would be.
    throw RegistrationError("");
  }
  for (const std::string& failure : refresh_failures) {
    Note(targets, failure + "; it runs again at the next start");
  }
}

std::string RegistrationLockPath(const std::string& registry_file) {
  return registry_file.empty() ? "" : ExtractFilePath(registry_file) + "registration.lock";
}

}  // namespace dunra
