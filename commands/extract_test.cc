/*
 * Runs ExtractFile and ReadCompressedFile against a real temporary folder through PosixFileSystem.
 * Each test writes compressed bytes into the folder, runs the command, and checks both the
 * returned CommandResult and the folder's listing, so a refusal is shown to leave no output and no
 * stray temporary file behind.
 */
#include "commands/extract.h"

#include <gtest/gtest.h>

#include "commands/commands_test_util.h"
#include "platform/posix_file_system.h"
#include "platform/testing/temp_folder_test_util.h"

namespace dunra {
namespace {

using namespace test_util;

// A 16-byte compressed file that the tests below expect to decode to 300 'A' bytes with the stored
// extension "txt".
const std::vector<uint8_t> kNotes = Hex("2C 01 00 0D 00 74 78 74 01 FF 01 2C 1F 41 41 41");

// Each test gets a fresh folder, and fs_ works on real paths inside it.
class ExtractTest : public ::testing::Test {
 protected:
  TempFolder dir_;
  PosixFileSystem fs_;
};

// With no output_path, the output name is the source's name with its last three bytes swapped for
// the stored extension; the source itself is left as it was.
TEST_F(ExtractTest, RestoresTheWorkedExample) {
  dir_.Write("notes.dun", kNotes);
  const CommandResult result = ExtractFile(fs_, dir_ / "notes.dun");
  EXPECT_EQ(result.output_path, dir_ / "notes.txt");
  EXPECT_EQ(result.content_size, 300);
  EXPECT_EQ(result.compressed_size, 16);
  EXPECT_EQ(dir_.Read("notes.txt"), BytesOf(std::string(300, 'A')));
  EXPECT_EQ(dir_.Read("notes.dun"), kNotes);
}

// The listing holding only notes.dun shows that ReadCompressedFile decodes in memory and writes
// nothing.
TEST_F(ExtractTest, ReadingACompressedFileDecodesItAndWritesNothing) {
  dir_.Write("notes.dun", kNotes);
  int64_t compressed_size = 0;
  const DecodedContent decoded = ReadCompressedFile(fs_, dir_ / "notes.dun", &compressed_size);
  EXPECT_EQ(std::vector<uint8_t>(decoded.content.begin(), decoded.content.end()),
            BytesOf(std::string(300, 'A')));
  EXPECT_EQ(decoded.ext, (ContentExt{'t', 'x', 't'}));
  EXPECT_EQ(compressed_size, 16);
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"notes.dun"});
}

// The first three cases fail to decode (kNotCompressed); the last three decode, but ExtractedName
// refuses their output names, so each fails with kUnsafeExtension.
TEST_F(ExtractTest, RefusesWhatIsNoCompressedFileBeforeWriting) {
  struct Case {
    std::string name;
    std::vector<uint8_t> content;
    Failure failure;
  };
  const Case cases[] = {
      {"short.dun", Hex("06 00 00 0A"), Failure::kNotCompressed},
      {"offset.dun", Hex("06 00 00 FF 00 74 78 74 82 1F 41 42 43"), Failure::kNotCompressed},
      {"literals.dun", Hex("06 00 00 0A 00 74 78 74 82 1F 41"), Failure::kNotCompressed},
      {"slash.dun", Hex("01 00 00 09 00 2F 00 00 1F 41"), Failure::kUnsafeExtension},
      // Extracted as "..", the folder above.
      {"abc", Hex("01 00 00 09 00 2E 2E 00 1F 41"), Failure::kUnsafeExtension},
      {"ab", Hex("01 00 00 09 00 74 78 74 1F 41"), Failure::kUnsafeExtension},
  };
  for (const Case& c : cases) dir_.Write(c.name, c.content);
  const auto names = dir_.Names();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FailureOf([&] { ExtractFile(fs_, dir_ / c.name); }), c.failure);
  }
  // The listing is compared as a whole, so a partial or temporary file left by any case would fail
  // here.
  EXPECT_EQ(dir_.Names(), names);
}

// One byte over kMaxCompressedSize is refused from the length alone, with the limit's failure,
// before any byte is decoded.
TEST_F(ExtractTest, RefusesAFileLongerThanAnyCompressedFileFromItsLength) {
  // A sparse file keeps the test cheap; where the file system cannot make one, the test is skipped
  // rather than writing the full size.
  if (!MakeSparseFile(dir_ / "big.dun", kMaxCompressedSize + 1)) {
    GTEST_SKIP() << "no sparse files here";
  }
  EXPECT_EQ(FailureOf([&] { ExtractFile(fs_, dir_ / "big.dun"); }), Failure::kNotCompressed);
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"big.dun"});
}

// kKeep refuses an existing notes.txt with kOutputExists and leaves its bytes untouched.
TEST_F(ExtractTest, WritesWhereTheCallerSaysAndKeepsAnOutputOnRequest) {
  dir_.Write("notes.dun", kNotes);
  dir_.Write("notes.txt", "older");
  ExtractOptions options;
  options.existing = ExistingFile::kKeep;
  EXPECT_EQ(FailureOf([&] { ExtractFile(fs_, dir_ / "notes.dun", options); }),
            Failure::kOutputExists);
  EXPECT_EQ(dir_.Read("notes.txt"), BytesOf("older"));
  // A chosen output_path is used as given, so ExtractedName is never consulted and a name with no
  // extension is accepted.
  options.output_path = dir_ / "elsewhere";
  EXPECT_EQ(ExtractFile(fs_, dir_ / "notes.dun", options).output_path, dir_ / "elsewhere");
  EXPECT_EQ(dir_.Read("elsewhere"), BytesOf(std::string(300, 'A')));
}

}  // namespace
}  // namespace dunra
