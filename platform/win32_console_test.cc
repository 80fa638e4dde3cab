/*
 * Tests that the arguments arrive in UTF-8 with the program first, and that text sent to a
 * redirected standard error arrives byte for byte.
 */
#include "platform/win32_console.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/testing/temp_folder_test_util.h"
#include "platform/win32_text.h"

namespace dunra {
namespace {

TEST(Win32Console, ArgumentsComeInUtf8WithTheProgramFirst) {
  const std::vector<std::string> arguments = Utf8CommandLineArguments();
  ASSERT_FALSE(arguments.empty());
  EXPECT_TRUE(arguments[0].ends_with("win32_platform_test.exe")) << arguments[0];
}

// Redirected to a file, the text arrives as its UTF-8 bytes, a character
// split across two writes included.
TEST(Win32Console, TextToAFileIsItsUtf8Bytes) {
  TempFolder dir;
  const HANDLE file =
      CreateFileW(WidePath(dir / "err").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const HANDLE before = GetStdHandle(STD_ERROR_HANDLE);
  SetStdHandle(STD_ERROR_HANDLE, file);
  {
    ConsoleTextStream err(StandardHandle::kError);
    EXPECT_FALSE(IsConsole(StandardHandle::kError));
    // The flush writes "caf" and holds 0xC3; the next piece ends a line, so the held byte goes out
    // with it, and "tail" goes out when the stream is destroyed.
    err << "caf\xc3" << std::flush << "\xa9 \xe6\x97\xa5\n"
        << "tail";
  }
  SetStdHandle(STD_ERROR_HANDLE, before);
  CloseHandle(file);
  EXPECT_EQ(ReadWholeFile(dir / "err"), "caf\xc3\xa9 \xe6\x97\xa5\ntail");
}

}  // namespace
}  // namespace dunra
