// Environment over getenv and the user database.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/environment.h"

namespace dunra {
namespace {

class PosixEnvironment : public Environment {
 public:
  std::optional<std::string> Variable(const std::string& name) const override {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }

  // Looks up the home folder of the real user id in the user database. An error, a missing entry
  // or a null home all give an empty string.
  std::string UserDatabaseHome() const override {
    // A fixed 16384-byte buffer holds the entry's strings; an entry larger than that makes
    // getpwuid_r fail, which gives an empty string.
    std::vector<char> buffer(16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
      return found->pw_dir;
    }
    return "";
  }
};

}  // namespace

Environment& Environment::Default() {
  static PosixEnvironment environment;
  return environment;
}

}  // namespace dunra
