#include "platform/extension_code_page.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace dunra {
namespace {

using std::string_literals::operator""s;

TEST(ExtensionCodePage, AsciiIsTheSameEverywhere) {
  EXPECT_EQ(ExtensionToStoredBytes("html"), "html");
  EXPECT_EQ(ExtensionFromStoredBytes("htm"), "htm");
  EXPECT_EQ(ExtensionToStoredBytes(""), "");
  EXPECT_EQ(ExtensionFromStoredBytes(""), "");
}

// Western Windows: one byte a character.
TEST(ExtensionCodePage, Windows1252) {
  if (GetACP() != 1252) GTEST_SKIP() << "code page " << GetACP();
  EXPECT_EQ(ExtensionToStoredBytes("caf\xc3\xa9"), "caf\xe9");
  EXPECT_EQ(ExtensionFromStoredBytes("\xe9t\xe9"), "\xc3\xa9t\xc3\xa9");
  // Japanese has no place here, nor does a look-alike stand in for it.
  EXPECT_EQ(ExtensionToStoredBytes("\xe6\x97\xa5"), std::nullopt);
  EXPECT_EQ(ExtensionToStoredBytes("\xc4\x81"), std::nullopt);  // a with macron
  EXPECT_EQ(ExtensionToStoredBytes("bad\xff"), std::nullopt);   // no UTF-8
}

// Japanese Windows: Shift-JIS, where a character may take two bytes and
// a trail byte may equal '\'.
TEST(ExtensionCodePage, ShiftJis) {
  if (GetACP() != 932) GTEST_SKIP() << "code page " << GetACP();
  // 日本 is 93 FA 96 7B; ソ is 83 5C, its trail byte a '\'.
  EXPECT_EQ(ExtensionToStoredBytes("\xe6\x97\xa5\xe6\x9c\xac"), "\x93\xfa\x96\x7b");
  EXPECT_EQ(ExtensionToStoredBytes("\xe3\x82\xbd"), "\x83\x5c");
  EXPECT_EQ(ExtensionFromStoredBytes("\x83\x5c"
                                     "a"),
            "\xe3\x82\xbd"
            "a");
  // The three-byte field cut 本 in half: the whole character before it stays.
  EXPECT_EQ(ExtensionFromStoredBytes("\x93\xfa\x96"), "\xe6\x97\xa5");
  EXPECT_EQ(ExtensionToStoredBytes("caf\xc3\xa9"), std::nullopt);
}

}  // namespace
}  // namespace dunra
