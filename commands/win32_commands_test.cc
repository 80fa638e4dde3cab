// The commands over the Windows file system: names with '\' and drive
// letters, any Unicode name, and extensions kept in the ANSI code page.
#include <windows.h>

#include <gtest/gtest.h>

#include "commands/command_error.h"
#include "commands/commands_test_util.h"
#include "commands/compress.h"
#include "commands/extract.h"
#include "commands/output_names.h"
#include "platform/testing/temp_folder_test_util.h"
#include "platform/win32_file_system.h"

namespace dunra {
namespace {

using std::string_literals::operator""s;
using test_util::BytesOf;
using test_util::Ext;
using test_util::FailureOf;
using test_util::Hex;

// On Windows a folder part ends at \, / or :, so a dot that lies only in a folder, or a
// drive-relative name without a dot, gives no extension.
TEST(Win32OutputNames, FoldersEndAtBackslashesAndColons) {
  EXPECT_EQ(CompressedName("C:\\temp\\a.txt"), "C:\\temp\\a.dun");
  EXPECT_EQ(CompressedName("C:a.b.txt"), "C:a.b.dun");
  // The stored field holds three bytes, so html is kept as htm.
  EXPECT_EQ(StoredExtension("C:\\temp\\index.html"), Ext("htm"));
  for (const std::string path : {"C:\\dir.x\\README", "C:name", "C:\\dir.x/README"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(FailureOf([&] { CompressedName(path); }), Failure::kNoExtension);
  }
  EXPECT_EQ(ExtractedName("C:\\data\\notes.DUN", Ext("txt")), "C:\\data\\notes.txt");
  // A name without a dot is replaced by the extension: abc becomes txt.
  EXPECT_EQ(ExtractedName("C:\\data\\abc", Ext("txt")), "C:\\data\\txt");
  // A stored \, : or / could point into another folder or drive, so it is refused. The s literals
  // keep the embedded zero bytes.
  for (const std::string& stored : {"a\\b"s, "a:b"s, "/\0\0"s}) {
    SCOPED_TRACE(stored);
    EXPECT_EQ(FailureOf([&] { ExtractedName("C:\\data\\notes.dun", Ext(stored)); }),
              Failure::kUnsafeExtension);
  }
}

TEST(Win32OutputNames, ExtensionsGoThroughTheAnsiCodePage) {
  // Results depend on the ANSI code page. In 1252, é is the single byte E9 and 日 has no byte at
  // all.
  switch (GetACP()) {
    case 1252:
      EXPECT_EQ(StoredExtension("a.\xc3\xa9t\xc3\xa9"), Ext("\xe9t\xe9"));
      EXPECT_EQ(ExtractedName("a.dun", Ext("\xe9t\xe9")), "a.\xc3\xa9t\xc3\xa9");
      EXPECT_EQ(FailureOf([&] { StoredExtension("a.\xe6\x97\xa5"); }), Failure::kUnsafeExtension);
      break;
    case 932:
      // 日本 is 93 FA 96 7B: the field keeps 日 and half of 本.
      EXPECT_EQ(StoredExtension("a.\xe6\x97\xa5\xe6\x9c\xac"), Ext("\x93\xfa\x96"));
      EXPECT_EQ(ExtractedName("a.dun", Ext("\x93\xfa\x96")), "a.\xe6\x97\xa5");
      // ソ is 83 5C: its trail byte is no folder delimiter.
      EXPECT_EQ(ExtractedName("a.dun", Ext("\x83\x5c\0"s)), "a.\xe3\x82\xbd");
      // é has no byte in code page 932.
      EXPECT_EQ(FailureOf([&] { StoredExtension("a.\xc3\xa9"); }), Failure::kUnsafeExtension);
      break;
    default:
      // Other code pages have no expected bytes here.
      GTEST_SKIP() << "code page " << GetACP();
  }
}

TEST(Win32Commands, CompressAndExtractRealFilesUnderAnyName) {
  TempFolder dir;
  Win32FileSystem fs;
  // The source name holds non-ASCII characters and a space, so the real Win32 calls must carry
  // them.
  const std::string source = dir / "\xe6\x97\xa5\xe6\x9c\xac notes.txt";
  WriteFileSafely(fs, source, {BytesOf(std::string(300, 'A'))});

  const CommandResult compressed = CompressFile(fs, source);
  EXPECT_EQ(compressed.output_path, dir / "\xe6\x97\xa5\xe6\x9c\xac notes.dun");
  // The compressed bytes are compared with a fixed expected sequence.
  EXPECT_EQ(fs.ReadFile(compressed.output_path, 100),
            Hex("2C 01 00 0D 00 74 78 74 01 FF 01 2C 1F 41 41 41"));

  // Removing the source first means extraction must recreate it under the same name, which
  // output_path must then match.
  fs.RemoveFile(source);
  const CommandResult extracted = ExtractFile(fs, compressed.output_path);
  EXPECT_EQ(extracted.output_path, source);
  EXPECT_EQ(fs.ReadFile(source, 1000), BytesOf(std::string(300, 'A')));
}

}  // namespace
}  // namespace dunra
