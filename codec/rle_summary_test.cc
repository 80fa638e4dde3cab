/*
 * Checks SummarizeFile against DecodeRunLength. Both helpers turn MalformedFile into nullopt, so
 * acceptance can be compared directly. The first test builds variants of hand-written and encoded
 * files and checks refusal, size and extension together. The second reads a file of several
 * megabytes.
 */
#include "codec/rle_summary.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "codec/rle_format.h"
#include "codec/rle_test_util.h"

namespace dunra {
namespace {

using test_util::Ascending;
using test_util::Bytes;
using test_util::Concat;
using test_util::Hex;
using test_util::kTxt;
using test_util::Repeat;

std::optional<FileSummary> SummaryOrNothing(const Bytes& file) {
  try {
    return SummarizeFile(file);
  } catch (const MalformedFile&) {
    return std::nullopt;
  }
}

std::optional<DecodedFile> DecodedOrNothing(const Bytes& file) {
  try {
    return DecodeRunLength(file);
  } catch (const MalformedFile&) {
    return std::nullopt;
  }
}

// The summary must refuse exactly what the decoder refuses, and otherwise
// agree with it on size and extension: checked on sound files, on files
// refused for one reason alone, and on every truncation and many
// single-byte changes of them.
TEST(RleSummary, RefusesExactlyWhatTheDecoderRefuses) {
  // These are the files the variants are built from; the last three are each refused for the
  // reason noted beside them.
  const std::vector<Bytes> originals = {
      Hex("00 00 00 09 00 74 78 74 1F 00"),
      Hex("06 00 00 0A 00 74 78 74 82 1F 41 42 43"),
      Hex("2C 01 00 0D 00 68 74 6D 01 FF 01 2C 1F 41 41 41"),
      Hex("03 00 00 0A 00 74 78 74 22 1F 41 42 43"),
      EncodeFile(Ascending(0x30, 40), kTxt),
      EncodeFile(Concat({Repeat('a', 3), Ascending(1, 33), Repeat('b', 300), Repeat('c', 9),
                         Ascending(7, 2)}),
                 {'c', 0, 0}),
      Hex("03 00 00 0B 00 74 78 74 01 00 1F 41 42 43 44"),  // run length 0
      Hex("03 00 00 0A 00 74 78 74 60 1F 41"),              // run before any literal
      Hex("02 00 00 09 00 74 78 74 E1 41 42"),              // run past the content's end
  };
  // Each of the first 24 positions of a file (all of them if it is shorter) is overwritten with
  // each of these ten values in turn.
  const uint8_t replacements[] = {0x00, 0x01, 0x02, 0x1E, 0x1F, 0x20, 0x3F, 0x61, 0xE0, 0xFF};
  int checked = 0;
  for (const Bytes& original : originals) {
    std::vector<Bytes> variants = {original};
    // Every proper prefix, of length 0 up to size minus 1, so the summary must refuse cut-off
    // files exactly where the decoder does.
    for (size_t length = 0; length < original.size(); ++length) {
      variants.emplace_back(original.begin(), original.begin() + length);
    }
    // This adds up to 24 × 10 = 240 changed copies per original.
    for (size_t at = 0; at < std::min<size_t>(original.size(), 24); ++at) {
      for (const uint8_t value : replacements) {
        Bytes changed = original;
        changed[at] = value;
        variants.push_back(changed);
      }
    }
    for (const Bytes& file : variants) {
      const std::optional<DecodedFile> decoded = DecodedOrNothing(file);
      const std::optional<FileSummary> summary = SummaryOrNothing(file);
      // ASSERT rather than EXPECT: the first disagreement stops the test, and the message gives
      // its variant index and the source file's size.
      ASSERT_EQ(decoded.has_value(), summary.has_value())
          << "variant " << checked << " of a " << original.size() << "-byte file";
      if (decoded) {
        EXPECT_EQ(summary->content_size, static_cast<int32_t>(decoded->content.size()));
        EXPECT_EQ(summary->ext, decoded->ext);
      }
      ++checked;
    }
  }
  // For a 10-byte original the loop builds 1 + 10 + 100 = 111 variants, so this guards against the
  // set quietly shrinking.
  EXPECT_GT(checked, 1000);
}

TEST(RleSummary, ReadsAFileOfMegabytes) {
  // The last byte differs so the file ends in a one-byte run after the long one of 'x'.
  Bytes content = Repeat('x', 5'000'000);
  content.back() = 'y';
  const Bytes file = EncodeFile(content, kTxt);
  const FileSummary summary = SummarizeFile(file);
  EXPECT_EQ(summary.content_size, 5'000'000);
  EXPECT_EQ(summary.ext, kTxt);
}

}  // namespace
}  // namespace dunra
