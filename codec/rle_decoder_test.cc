/*
 * Checks that each codec under test decodes files the encoder never writes but the reading rule
 * allows. It also checks that damaged or structurally impossible files throw MalformedFile, and
 * that the header with its control stream and the literal stream can be decoded as separate spans.
 * The suite is parameterised over test_util::kCodecsUnderTest, so every case runs once per codec,
 * under the name CodecName gives it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "codec/rle_format.h"
#include "codec/rle_test_util.h"

namespace dunra {
namespace {

using test_util::Ascending;
using test_util::Bytes;
using test_util::CodecUnderTest;
using test_util::Concat;
using test_util::Hex;
using test_util::kTxt;
using test_util::Text;

class RleDecoder : public ::testing::TestWithParam<CodecUnderTest> {
 protected:
  DecodedFile Decode(const Bytes& file) { return test_util::Decode(GetParam(), file); }
};

INSTANTIATE_TEST_SUITE_P(Codecs, RleDecoder, ::testing::ValuesIn(test_util::kCodecsUnderTest),
                         test_util::CodecName<::testing::TestParamInfo<CodecUnderTest>>);

struct DecodeCase {
  const char* name;
  Bytes file;
  Bytes content;
};

// Files the encoder never writes but the reading rule defines; the encoder
// tests read back every file the encoder writes.
TEST_P(RleDecoder, DecodesFilesByTheReadingRule) {
  // Traced for "AAAAB": size 5, so the body is 4. Control 41 takes one literal A, and its top bits
  // give run 2, one more A. Control 60 takes no literal and runs 3, two more copies of the last
  // literal A, reaching count 4. The final literal B follows.
  const DecodeCase cases[] = {
      {"short-run byte with run length 1 repeats nothing",
       Hex("03 00 00 0A 00 74 78 74  22 1F  41 42 43"), Text("ABC")},
      {"long-run byte with run length 1 repeats nothing",
       Hex("03 00 00 0A 00 74 78 74  02 01  41 42 43"), Text("ABC")},
      {"run of literal count 0 repeats an earlier control byte's literal",
       Hex("05 00 00 0A 00 74 78 74  41 60  41 42"), Text("AAAAB")},
      {"bytes after the final literal are ignored", Hex("01 00 00 09 00 74 78 74  1F  41 99 99"),
       Hex("41")},
      {"control bytes never reached are ignored",
       Hex("06 00 00 0C 00 74 78 74  82 1F 55 00  41 42 43"), Text("ABBBBC")},
      {"no control stream when none is read", Hex("01 00 00 08 00 74 78 74  41"), Hex("41")},
  };
  // Every header here ends in the extension bytes of txt, so each decoded extension must be kTxt.
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedFile decoded = Decode(c.file);
    EXPECT_EQ(decoded.content, c.content);
    EXPECT_EQ(decoded.ext, kTxt);
  }
}

// Each file would make the steps read past the input or store past the
// output, or breaks the structure every encoder output has.
TEST_P(RleDecoder, RejectsMalformedFiles) {
  // Traced for "literal stream ends early": size 10 makes the body 9, and control 1F asks for 31
  // literals, cut to 9. Only 3 literal bytes follow the offset, so the walk refuses. For "control
  // cursor runs into the literals", the single control byte ends at the literal offset after 31 of
  // 39 body bytes, so the control stream ends early.
  const DecodeCase cases[] = {
      {"empty input", {}, {}},
      {"shorter than the header", Hex("00 00 00 09 00 74 78"), {}},
      {"final literal past the end", Hex("01 00 00 0A 00 74 78 74  1F 41"), {}},
      {"final literal missing for empty content", Hex("00 00 00 09 00 74 78 74  1F"), {}},
      {"final literal missing, no control stream", Hex("01 00 00 08 00 74 78 74"), {}},
      {"run too long for the output", Hex("02 00 00 09 00 74 78 74  E0  41"), {}},
      {"literal offset inside the header", Hex("01 00 00 07 00 74 78 74  41"), {}},
      {"literal offset zero", Hex("00 00 00 00 00 74 78 74  00"), {}},
      {"literal offset beyond the end", Hex("01 00 00 0B 00 74 78 74  1F  41"), {}},
      {"control cursor runs into the literals",
       Concat({Hex("28 00 00 09 00 74 78 74  1F"), Ascending(0x30, 40)}),
       {}},
      {"run-length byte would be a literal", Hex("0A 00 00 09 00 74 78 74  01  41 42 43"), {}},
      {"literal stream ends early", Hex("0A 00 00 09 00 74 78 74  1F  41 42 43"), {}},
      {"run length 0", Hex("05 00 00 0B 00 74 78 74  01 00 1F  41 42 43 44 45"), {}},
      {"run into the final literal's place", Hex("03 00 00 0A 00 74 78 74  61 1F  41 42"), {}},
      {"run before any literal", Hex("05 00 00 0A 00 74 78 74  60 1F  41 42 43 44 45"), {}},
      {"size beyond what the control stream describes", Hex("FF FF FF 09 00 74 78 74  1F  41"), {}},
  };
  // Only the exception type is checked, not which refusal produced it.
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(Decode(c.file), MalformedFile);
  }
}

// The header's literal offset, 0x0A here, must equal the length of the first span. Nine bytes
// leave the 1F among the literals and eleven put the A into the control stream, and both are
// refused.
TEST_P(RleDecoder, DecodesStreamsHeldApart) {
  const Bytes header_and_control = Hex("06 00 00 0A 00 74 78 74  82 1F");
  const Bytes literals = Hex("41 42 43");
  const auto decode_streams = GetParam().decode_streams;
  EXPECT_EQ(decode_streams(header_and_control, literals).content, Text("ABBBBC"));
  // The first piece must end exactly where the literal offset points.
  EXPECT_THROW(decode_streams(Hex("06 00 00 0A 00 74 78 74  82"), Hex("1F 41 42 43")),
               MalformedFile);
  EXPECT_THROW(decode_streams(Hex("06 00 00 0A 00 74 78 74  82 1F 41"), Hex("42 43")),
               MalformedFile);
}

}  // namespace
}  // namespace dunra
