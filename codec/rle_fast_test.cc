// The fast encoder and decoder against the byte-at-a-time ones, on every
// path this processor can run: the same bytes, and the same inputs
// refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "codec/rle_fast.h"
#include "codec/rle_test_util.h"

namespace dunra {
namespace {

using fast::CodecPath;
using test_util::Bytes;
using test_util::Concat;
using test_util::Damage;
using test_util::DamageBases;
using test_util::DecodeOn;
using test_util::EncodeOn;
using test_util::Filler;
using test_util::GatherOn;
using test_util::RandomMix;
using test_util::SupportedPaths;

// Returns the reference encoding after checking every fast path against it.
std::optional<Bytes> ExpectSameEncoding(const Bytes& content) {
  const std::optional<Bytes> expected = EncodeOn(content, std::nullopt);
  for (CodecPath path : SupportedPaths()) {
    const std::optional<Bytes> actual = EncodeOn(content, path);
    EXPECT_EQ(actual.has_value(), expected.has_value())
        << fast::CodecPathName(path) << ", " << content.size() << " bytes";
    if (actual && expected && *actual != *expected) {
      const auto diff =
          std::mismatch(actual->begin(), actual->end(), expected->begin(), expected->end());
      ADD_FAILURE() << fast::CodecPathName(path) << ", " << content.size()
                    << " bytes: files differ from byte " << (diff.first - actual->begin())
                    << " (lengths " << actual->size() << ", " << expected->size() << ")";
    }
  }
  return expected;
}

void ExpectSameDecoding(const Bytes& file) {
  const std::optional<Bytes> expected = DecodeOn(file, std::nullopt);
  // The pieces written in place of a decoded buffer: the same content,
  // the same files refused.
  const std::optional<Bytes> gathered = GatherOn(file);
  EXPECT_EQ(gathered.has_value(), expected.has_value())
      << "gathered, file of " << file.size() << " bytes";
  if (gathered && expected) {
    EXPECT_TRUE(*gathered == *expected) << "gathered, file of " << file.size() << " bytes";
  }
  for (CodecPath path : SupportedPaths()) {
    const std::optional<Bytes> actual = DecodeOn(file, path);
    EXPECT_EQ(actual.has_value(), expected.has_value())
        << fast::CodecPathName(path) << ", file of " << file.size() << " bytes";
    if (actual && expected) {
      EXPECT_TRUE(*actual == *expected)
          << fast::CodecPathName(path) << ", file of " << file.size() << " bytes";
    }
  }
}

void ExpectSameBothWays(const Bytes& content) {
  const std::optional<Bytes> file = ExpectSameEncoding(content);
  ASSERT_TRUE(file.has_value()) << content.size() << " bytes refused";
  ExpectSameDecoding(*file);
}

// Run lengths around every cut the encoders make: short and long runs,
// vector widths, and the 255 limit.
constexpr int kRunLengths[] = {1,  2,  3,  4,   5,   6,   7,   8,   9,   30,  31,  32,  33,  62, 63,
                               64, 65, 66, 127, 128, 129, 254, 255, 256, 257, 258, 510, 511, 766};

TEST(FastCodec, MatchesReferenceForOneRunAtEveryOffset) {
  // The run's start sweeps across two 64-byte windows and every pending
  // count (the prefix's literals set it); the suffix either keeps the run
  // inside the vector loop or makes it end at, or one before, the last byte.
  for (int prefix = 0; prefix < 200; ++prefix) {
    for (int run : kRunLengths) {
      for (int suffix : {0, 1, 2, 3, 260}) {
        SCOPED_TRACE("prefix " + std::to_string(prefix) + " run " + std::to_string(run) +
                     " suffix " + std::to_string(suffix));
        ExpectSameBothWays(Concat({Filler(prefix), Bytes(run, 0xFF), Filler(suffix, 7)}));
      }
    }
  }
}

TEST(FastCodec, MatchesReferenceForRunsSharingAWindow) {
  // Gaps around the 7 and 30 literals that decide whether a window's runs
  // can be coded together, lengths around the short-run limit.
  for (int first = 3; first <= 9; ++first) {
    for (int gap = 0; gap <= 33; ++gap) {
      for (int second : {3, 7, 8, 40, 300}) {
        for (int prefix : {0, 29, 30, 60, 61}) {
          for (int third_gap : {-1, 0, 30}) {
            const Bytes third =
                third_gap < 0 ? Bytes{} : Concat({Filler(third_gap, 5), Bytes(3, 0xFD)});
            ExpectSameBothWays(Concat({Filler(prefix), Bytes(first, 0xFF), Filler(gap, 3),
                                       Bytes(second, 0xFE), third, Filler(200, 9)}));
          }
        }
      }
    }
  }
}

TEST(FastCodec, MatchesReferenceOnRandomMixes) {
  std::mt19937 rng(20261211);
  std::uniform_int_distribution<int> small(0, 700);
  for (int i = 0; i < 400; ++i) ExpectSameBothWays(RandomMix(rng, small(rng)));
  for (int i = 0; i < 10; ++i) ExpectSameBothWays(RandomMix(rng, 60'000 + i));
  // Random bytes: literals nearly everywhere, runs of three now and then.
  Bytes noise(1'500'000);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(rng() % 7 == 0 ? 0 : rng());
  ExpectSameBothWays(noise);
}

// Contents near the control stream's limit of 65,527 bytes: every encoder
// must refuse exactly the same ones, whichever append overflows.
TEST(FastCodec, RefusesExactlyWhereTheReferenceDoes) {
  struct Case {
    const char* name;
    Bytes content;
    bool fits;
  };
  auto runs = [](int count, int length, Bytes tail) {
    Bytes out;
    for (int i = 0; i < count; ++i) out.insert(out.end(), length, static_cast<uint8_t>(i % 2));
    return Concat({out, tail});
  };
  auto three_runs = [&](size_t size) {
    Bytes out = runs(size / 3 + 1, 3, {});
    out.resize(size);
    return out;
  };
  const Case cases[] = {
      // No two neighbours equal: floor(N / 31) + 1 control bytes.
      {"singles that fit", Filler(2'031'336), true},
      {"one single more", Filler(2'031'337), false},
      // Runs of three: floor((N - 1) / 3) + 1 control bytes.
      {"runs of three that fit", three_runs(196'581), true},
      {"one byte more", three_runs(196'582), false},
      // 32,763 long runs take 65,526 bytes: the closing byte fits...
      {"long runs that fit", runs(32'763, 8, {9}), true},
      // ...but not after one more short run, nor half a long-run byte.
      {"closing byte overflows", runs(32'763, 8, {9, 9, 9, 5}), false},
      {"run-length byte overflows", runs(32'764, 8, {9}), false},
      {"short run then closing fit", runs(32'762, 8, {9, 9, 9, 5}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Bytes> file = ExpectSameEncoding(c.content);
    EXPECT_EQ(file.has_value(), c.fits);
  }
  for (CodecPath path : SupportedPaths()) {
    Bytes header(kHeaderBufferSize), literals(1);
    EXPECT_THROW(fast::EncodeRunLength(literals.data(), kMaxContentSize + 1, header.data(),
                                       literals.data(), path),
                 ContentTooLarge);
  }
}

// The encoder's buffers may be uninitialised storage: it must never read
// them, and store only where it promises, so that the pages beyond are
// never touched. Each content is coded into buffers filled with two
// different bytes; the streams must not differ, and past the promised
// reach both fillings must be intact.
TEST(FastCodec, EncoderNeitherReadsNorStraysInItsBuffers) {
  std::mt19937 rng(5);
  const Bytes contents[] = {
      {},
      Bytes(4, 0x41),
      RandomMix(rng, 5'000),
      Filler(100'000),
      Concat({Filler(1'000), Bytes(1'000'000, 0xFF), Filler(1'000)}),
      Concat({Bytes(200'000, 0), Filler(3'000), Bytes(200'000, 1)}),
  };
  constexpr int kReach = 64;
  for (const Bytes& content : contents) {
    const auto n = static_cast<int32_t>(content.size());
    for (CodecPath path : SupportedPaths()) {
      SCOPED_TRACE(std::string(fast::CodecPathName(path)) + ", " + std::to_string(n) + " bytes");
      std::optional<Bytes> first_streams;
      for (uint8_t filling : {0x00, 0xA5}) {
        Bytes header(kHeaderBufferSize, filling), literals(content.size() + 1, filling);
        const EncodedLengths lengths =
            fast::EncodeRunLength(content.data(), n, header.data(), literals.data(), path);
        const auto untouched = [&](const Bytes& buffer, size_t from) {
          return from >= buffer.size() || std::all_of(buffer.begin() + from, buffer.end(),
                                                      [&](uint8_t b) { return b == filling; });
        };
        EXPECT_TRUE(untouched(header, kHeaderSize + lengths.control_length + kReach));
        EXPECT_TRUE(untouched(literals, lengths.literal_count + kReach));
        const Bytes streams =
            Concat({Bytes(header.begin() + kHeaderSize,
                          header.begin() + kHeaderSize + lengths.control_length),
                    Bytes(literals.begin(), literals.begin() + lengths.literal_count)});
        if (first_streams) {
          EXPECT_TRUE(streams == *first_streams);
        } else {
          first_streams = streams;
        }
      }
    }
  }
}

// Damaged files: the fast decoder must refuse exactly those the reference
// refuses and agree on the rest, in its unchecked loop as near the ends.
TEST(FastCodec, DecodersAgreeOnDamagedFiles) {
  std::mt19937 rng(7);
  for (const Bytes& content : DamageBases(rng)) {
    const Bytes original = *EncodeOn(content, std::nullopt);
    ExpectSameDecoding(original);
    for (int i = 0; i < 300; ++i) {
      const Bytes file = Damage(original, rng, i);
      ExpectSameDecoding(file);
    }
  }
}

// Literal streams cut anywhere near their end, after long stretches of
// literals-only bytes and before a run: every decoder, and the gathered
// pieces, refuse the same files and never read past the stream's end.
TEST(FastCodec, DecodersAgreeOnLiteralStreamsCutShort) {
  const Bytes contents[] = {
      Filler(3'000),
      Concat({Filler(2'000), Bytes(40, 0x55), Filler(100)}),
      Concat({Filler(700), Bytes(3, 0x66), Filler(31 * 20)}),
  };
  for (const Bytes& content : contents) {
    const Bytes file = *EncodeOn(content, std::nullopt);
    for (size_t cut = 1; cut <= 200 && cut < file.size(); ++cut) {
      SCOPED_TRACE(std::to_string(content.size()) + " bytes, cut " + std::to_string(cut));
      ExpectSameDecoding(Bytes(file.begin(), file.end() - static_cast<std::ptrdiff_t>(cut)));
    }
  }
}

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(FastCodec, MatchesReferenceOnTheFuzzCorpora) {
  const std::filesystem::path corpus = DUNRA_FUZZ_CORPUS_DIR;
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus / "compressed_files")) {
    SCOPED_TRACE(entry.path().string());
    ExpectSameDecoding(ReadFile(entry.path()));
    ++seen;
  }
  for (const auto& entry : std::filesystem::directory_iterator(corpus / "contents")) {
    SCOPED_TRACE(entry.path().string());
    const Bytes content = ReadFile(entry.path());
    if (const std::optional<Bytes> file = ExpectSameEncoding(content)) {
      ExpectSameDecoding(*file);
    }
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace dunra
