/*
 * Tests RegFile on export text. Foreign keys, values and comments must survive a rewrite, while
 * SetString and CreateKey change only their own entries. Further tests cover text the parser must
 * refuse, ASCII-case matching of key and value names, and string data that must survive Format
 * then Parse, including the UTF-16 hex form used for control characters.
 */
#include "reg_export/reg_file.h"

#include <gtest/gtest.h>

namespace dunra {
namespace {

// Another program's entries in every form an export holds them.
const char kForeignExport[] =
    "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; written by hand\r\n"
    "[HKEY_CLASSES_ROOT\\.DUN]\r\n"
    "@=\"OtherApp.Document\"\r\n"
    "\"Content Type\"=\"application/x-other\"\r\n"
    "\r\n"
    "[HKEY_CLASSES_ROOT\\OtherApp.Document\\shell\\print\\command]\r\n"
    "@=\"\\\"C:\\\\Other\\\\other.exe\\\" /p \\\"%1\\\"\"\r\n"
    "\"Flags\"=dword:0000002a\r\n"
    "\"Blob\"=hex:01,02,03,\\\r\n"
    "  04,05\r\n"
    "\"Path\"=hex(2):25,00,41,00,00,00\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
    "\"Empty\"=hex:\r\n";

// ".dun" finds the .DUN key and keeps its spelling. The new class keys land between .DUN and
// OtherApp.Document: '.' sorts before 'd', and "otherapp.document" sorts after "dun_auto_file".
TEST(RegFileTest, RewritingKeepsForeignKeysAndValuesAndOverwritesOnlyItsOwn) {
  RegFile file = RegFile::Parse(kForeignExport);
  file.SetString("HKEY_CLASSES_ROOT\\.dun", "", "DUN_auto_file");
  file.CreateKey("HKEY_CLASSES_ROOT\\DUN_auto_file\\shell\\open\\command");
  file.SetString("HKEY_CLASSES_ROOT\\DUN_auto_file\\shell\\open\\command", "",
                 "\"/opt/my tools/dunra\" \"%1\"");
  // Parse added the ancestors the input skipped, such as OtherApp.Document\shell and
  // HKEY_CURRENT_USER\Software. CR LF and the byte-order mark are gone, and Blob keeps its
  // continuation line as written.
  const std::string expected =
      "Windows Registry Editor Version 5.00\n"
      "\n"
      "; written by hand\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\.DUN]\n"
      "@=\"DUN_auto_file\"\n"
      "\"Content Type\"=\"application/x-other\"\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\DUN_auto_file]\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\DUN_auto_file\\shell]\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\DUN_auto_file\\shell\\open]\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\DUN_auto_file\\shell\\open\\command]\n"
      "@=\"\\\"/opt/my tools/dunra\\\" \\\"%1\\\"\"\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\OtherApp.Document]\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\OtherApp.Document\\shell]\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\OtherApp.Document\\shell\\print]\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\OtherApp.Document\\shell\\print\\command]\n"
      "@=\"\\\"C:\\\\Other\\\\other.exe\\\" /p \\\"%1\\\"\"\n"
      "\"Flags\"=dword:0000002a\n"
      "\"Blob\"=hex:01,02,03,\\\n"
      "  04,05\n"
      "\"Path\"=hex(2):25,00,41,00,00,00\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software]\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Other]\n"
      "\"Empty\"=hex:\n"
      "\n";
  EXPECT_EQ(file.Format(), expected);
  // And what it wrote reads back to the same.
  EXPECT_EQ(RegFile::Parse(expected).Format(), expected);
  // GetString undoes the escapes on the backslashes and quotes.
  EXPECT_EQ(file.GetString("HKEY_CLASSES_ROOT\\OtherApp.Document\\shell\\print\\command", ""),
            "\"C:\\Other\\other.exe\" /p \"%1\"");
}

TEST(RegFileTest, AUsersOwnOrderAndCommentsSurviveARewrite) {
  const std::string arranged =
      "Windows Registry Editor Version 5.00\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\Zeta]\n"
      "; keep Zeta first\n"
      "\"b\"=\"2\"\n"
      "\"a\"=\"1\"\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\DUN_auto_file]\n"
      "; our class, noted by hand\n"
      "\n"
      "[HKEY_CLASSES_ROOT\\Alpha]\n"
      "\n";
  // Parse appends keys in file order, so Zeta stays ahead of Alpha.
  RegFile file = RegFile::Parse(arranged);
  // The new default value goes first, ahead of the key's comment line.
  file.SetString("HKEY_CLASSES_ROOT\\DUN_auto_file", "", "Dunra");
  // No key lies below DUN_auto_file yet, so PlaceAmongSiblings stops at Alpha and DefaultIcon
  // follows its parent.
  file.SetString("HKEY_CLASSES_ROOT\\DUN_auto_file\\DefaultIcon", "", "/opt/dun.ico,0");
  EXPECT_EQ(file.Format(),
            "Windows Registry Editor Version 5.00\n"
            "\n"
            "[HKEY_CLASSES_ROOT\\Zeta]\n"
            "; keep Zeta first\n"
            "\"b\"=\"2\"\n"
            "\"a\"=\"1\"\n"
            "\n"
            "[HKEY_CLASSES_ROOT\\DUN_auto_file]\n"
            "@=\"Dunra\"\n"
            "; our class, noted by hand\n"
            "\n"
            "[HKEY_CLASSES_ROOT\\DUN_auto_file\\DefaultIcon]\n"
            "@=\"/opt/dun.ico,0\"\n"
            "\n"
            "[HKEY_CLASSES_ROOT\\Alpha]\n"
            "\n");
  // Values keep file order, not name order.
  EXPECT_EQ(file.ValueNames("HKEY_CLASSES_ROOT\\Zeta"), (std::vector<std::string>{"b", "a"}));
}

TEST(RegFileTest, RefusesWhatItCannotRead) {
  const std::string header = "Windows Registry Editor Version 5.00\n\n";
  // The cases, in order: no header at all, the REGEDIT4 header, a missing header, a value before
  // any key, both deletion forms, an unclosed key, an empty component, an empty path, an unclosed
  // quote, text after the quote, a missing '=', an unquoted name, a nine-digit or non-hex dword,
  // single-digit or non-hex hex data, a continuation with no next line, an unknown type, and a
  // stray line before any key.
  const std::string cases[] = {
      "",
      "\n\n",
      "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.dun]\n@=\"x\"\n",
      "[HKEY_CLASSES_ROOT\\.dun]\n",
      header + "@=\"value before any key\"\n",
      header + "[-HKEY_CLASSES_ROOT\\.dun]\n",
      header + "[HKEY_CLASSES_ROOT\\.dun]\n\"name\"=-\n",
      header + "[HKEY_CLASSES_ROOT\\.dun\n",
      header + "[HKEY_CLASSES_ROOT\\\\.dun]\n",
      header + "[]\n",
      header + "[HKEY_CLASSES_ROOT\\.dun]\n@=\"unclosed\n",
      header + "[HKEY_CLASSES_ROOT\\.dun]\n@=\"a\"b\"\n",
      header + "[HKEY_CLASSES_ROOT\\.dun]\n@\"x\"\n",
      header + "[HKEY_CLASSES_ROOT\\.dun]\nname=\"x\"\n",
      header + "[HKEY_CLASSES_ROOT\\.dun]\n\"n\"=dword:123456789\n",
      header + "[HKEY_CLASSES_ROOT\\.dun]\n\"n\"=dword:xyz\n",
      header + "[HKEY_CLASSES_ROOT\\.dun]\n\"n\"=hex:1,2\n",
      header + "[HKEY_CLASSES_ROOT\\.dun]\n\"n\"=hex(z):00\n",
      header + "[HKEY_CLASSES_ROOT\\.dun]\n\"n\"=hex:00,\\\n",
      header + "[HKEY_CLASSES_ROOT\\.dun]\n\"n\"=qword:0\n",
      header + "garbage\n",
  };
  for (const std::string& text : cases) {
    EXPECT_THROW(RegFile::Parse(text), RegFileParseError) << text;
  }
}

TEST(RegFileTest, KeyAndValueNamesIgnoreAsciiCaseAndKeepTheirFirstSpelling) {
  RegFile file = RegFile::Parse(
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_CLASSES_ROOT\\Dun_Auto_File]\n\"X\"=\"1\"\n");
  // Case folds in every component, the hive's included.
  EXPECT_TRUE(file.HasKey("hkey_classes_root\\DUN_AUTO_FILE"));
  // This overwrites "X", so the value keeps its first spelling and no second entry appears.
  file.SetString("HKEY_CLASSES_ROOT\\DUN_auto_file", "x", "2");
  EXPECT_EQ(file.KeyPaths(), std::vector<std::string>{"HKEY_CLASSES_ROOT\\Dun_Auto_File"});
  EXPECT_EQ(file.ValueNames("HKEY_CLASSES_ROOT\\Dun_Auto_File"), std::vector<std::string>{"X"});
  EXPECT_EQ(file.GetString("HKEY_CLASSES_ROOT\\Dun_Auto_File", "X"), "2");
}

TEST(RegFileTest, StringsSurviveTheRoundTrip) {
  // Each case stays in quoted form. The trailing spaces survive because TrimRight stops at the
  // closing quote, and the ';' text sits after '=' rather than starting a line.
  const std::string cases[] = {
      "Dunra圧縮ﾌｧｲﾙ",
      "\"/path with \\\"quotes\\\" and \\\\/dunra\" \"%1\"",
      "",
      "trailing spaces   ",
      "; not a comment",
  };
  for (const std::string& data : cases) {
    RegFile file;
    // The fresh RegFile was never parsed, yet Format still writes the header, so Parse accepts the
    // result.
    file.SetString("HKEY_CLASSES_ROOT\\k", "v", data);
    const RegFile back = RegFile::Parse(file.Format());
    EXPECT_EQ(back.GetString("HKEY_CLASSES_ROOT\\k", "v"), data) << file.Format();
  }
}

TEST(RegFileTest, ControlCharactersAreWrittenAsUtf16Bytes) {
  RegFile file;
  file.SetString("HKEY_CLASSES_ROOT\\k", "", "a\nб😀");
  const std::string text = file.Format();
  // 'a' is 61,00 and the line break 0a,00; б, U+0431, is 31,04. The emoji U+1F600 becomes D83D
  // DE00, low byte first, and 00,00 ends the data.
  EXPECT_NE(text.find("@=hex(1):61,00,0a,00,31,04,3d,d8,00,de,00,00\n"), std::string::npos) << text;
  // Parse accepts hex(1), and Format writes its raw text back unchanged.
  EXPECT_EQ(RegFile::Parse(text).Format(), text);
}

}  // namespace
}  // namespace dunra
