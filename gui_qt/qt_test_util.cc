/*
 * Gives a test process a private temporary root with its own HOME and XDG folders, removes it at
 * exit, and forces the offscreen platform.
 */
#include "gui_qt/qt_test_util.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace dunra {
namespace {

// The path lives here so that the atexit handler can read it after main returns.
std::string& IsolatedRoot() {
  static std::string root;
  return root;
}

void RemoveIsolatedRoot() {
  std::error_code ignored;
  // Any error while removing at exit is ignored.
  std::filesystem::remove_all(IsolatedRoot(), ignored);
}

}  // namespace

void IsolateTestEnvironment() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dunra-qt-XXXXXX").string();
  // mkdtemp fills in the six X's in place; if no root can be made, the test process aborts at
  // once.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();  // mode 0700
  IsolatedRoot() = pattern;
  // The handler is registered only after the root path is stored, so it never removes from an
  // empty path.
  std::atexit(RemoveIsolatedRoot);
  for (const char* name : {"home", "runtime", "config", "data", "cache"}) {
    mkdir((pattern + "/" + name).c_str(), 0700);
  }
  setenv("HOME", (pattern + "/home").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (pattern + "/runtime").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (pattern + "/cache").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

}  // namespace dunra
