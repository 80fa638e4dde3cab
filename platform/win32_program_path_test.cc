/*
 * Checks that RunningProgramPath returns an absolute drive path that ends in the test executable's
 * name and names a file the system can find.
 */
#include "platform/program_path.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32_text.h"

namespace dunra {
namespace {

TEST(Win32ProgramPath, IsTheRunningExecutablesFullPath) {
  const std::string path = RunningProgramPath();
  ASSERT_GT(path.size(), 3u);
  EXPECT_EQ(path.substr(1, 2), ":\\") << path;  // a drive, not a relative name
  EXPECT_TRUE(path.ends_with("win32_platform_test.exe")) << path;
  EXPECT_NE(GetFileAttributesW(WidePath(path).c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace dunra
