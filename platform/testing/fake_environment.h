// An Environment of given values, for tests.
#ifndef DUNRA_PLATFORM_TESTING_FAKE_ENVIRONMENT_H_
#define DUNRA_PLATFORM_TESTING_FAKE_ENVIRONMENT_H_

#include <map>
#include <optional>
#include <string>

#include "platform/environment.h"

namespace dunra {

// Answers variable lookups from the public map and the user database home from the public string,
// both of which a test sets directly.
class FakeEnvironment : public Environment {
 public:
  // A missing key gives nullopt, so a variable set to the empty string stays distinct from an
  // unset one.
  std::optional<std::string> Variable(const std::string& name) const override {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  }
  std::string UserDatabaseHome() const override { return user_database_home; }

  std::map<std::string, std::string> variables;
  std::string user_database_home;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_TESTING_FAKE_ENVIRONMENT_H_
