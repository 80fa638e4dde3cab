// What the process learns from its surroundings rather than from files:
// environment variables and the user database, behind an interface so
// that tests can set them without touching the process's own.
#ifndef DUNRA_PLATFORM_ENVIRONMENT_H_
#define DUNRA_PLATFORM_ENVIRONMENT_H_

#include <optional>
#include <string>

namespace dunra {

class Environment {
 public:
  virtual ~Environment() = default;
  // The running process's own.
  static Environment& Default();

  // A variable's value; nullopt when it is not set.
  virtual std::optional<std::string> Variable(const std::string& name) const = 0;
  // The user's home folder as the user database has it; empty when unknown.
  virtual std::string UserDatabaseHome() const = 0;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_ENVIRONMENT_H_
