#include "app/registration.h"

#include "platform/file_name.h"

namespace dunra {
namespace {

// Closes the key opened last, however the sequence ends.
class OpenKeyCloser {
 public:
  explicit OpenKeyCloser(RegistryStore& registry) : registry_(registry) {}
  ~OpenKeyCloser() { registry_.CloseKey(); }

 private:
  RegistryStore& registry_;
};

}  // namespace

std::string OpenCommand(const std::string& program_path) {
  return "\"" + program_path + "\" \"%1\"";
}

std::string IconLocation(const std::string& program_path) {
  return ExtractFilePath(program_path) + "dun.ico,0";
}

void WriteFileTypeRegistration(RegistryStore& registry, const std::string& program_path) {
  OpenKeyCloser closer(registry);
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
                   << (error.reason().empty() ? std::string(error.what()) : error.reason())
                   << '\n';
    }
    throw RegistrationError(error.value_name());
  }
}

}  // namespace dunra
