// The verifying decoder against decoding and comparing, on every path this
// processor runs: it must accept exactly the content and extension the
// decoder returns, and nothing for a file the decoder refuses.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "codec/rle_format.h"
#include "codec/rle_test_util.h"

namespace dunra {
namespace {

using fast::CodecPath;
using test_util::Bytes;
using test_util::Concat;
using test_util::Damage;
using test_util::DamageBases;
using test_util::DecodeAndCompare;
using test_util::DecodedPrefix;
using test_util::DecodeOn;
using test_util::EncodeOn;
using test_util::Filler;
using test_util::RandomMix;
using test_util::SupportedPaths;
using test_util::VerifyOn;

constexpr ContentExt kBin = {'b', 'i', 'n'};

// Alternating runs of one length: runs of 3 are the densest control
// stream, runs of 255 the longest content a file can hold.
Bytes Runs(size_t size, int length) {
  Bytes out(size);
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(i / length % 2);
  return out;
}

TEST(Verifier, AcceptsTheContentAndNothingElse) {
  std::mt19937 rng(13);
  struct Case {
    const char* name;
    Bytes content;
  };
  const Case cases[] = {
      {"empty", {}},
      {"one byte", {0x41}},
      {"AAA", Bytes(3, 0x41)},
      {"300 x A", Bytes(300, 0x41)},
      {"mixed runs", RandomMix(rng, 60'000)},
      {"one long run", Concat({Filler(100), Bytes(1'000'000, 0xFF), Filler(100)})},
      {"singles at the control limit", Filler(2'031'336)},
      {"runs of three at the control limit", Runs(196'581, 3)},
      {"8 MB of runs of 255", Runs(8'000'000, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Bytes> file = EncodeOn(c.content, std::nullopt);
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(DecodesTo(*file, c.content, kBin));

    const size_t n = c.content.size();
    std::vector<std::pair<std::string, Bytes>> others = {
        {"one byte longer", Concat({c.content, {0}})}};
    if (n > 0)
      others.push_back({"one byte shorter", Bytes(c.content.begin(), c.content.end() - 1)});
    for (size_t at : {size_t{0}, n / 2, n - 2, n - 1}) {
      if (at >= n) continue;
      Bytes changed = c.content;
      changed[at] ^= 1;
      others.push_back({"byte " + std::to_string(at) + " changed", changed});
    }
    for (CodecPath path : SupportedPaths()) {
      SCOPED_TRACE(fast::CodecPathName(path));
      EXPECT_TRUE(VerifyOn(*file, c.content, kBin, path));
      EXPECT_FALSE(VerifyOn(*file, c.content, {'b', 'i', 'x'}, path));
      for (const auto& [what, other] : others) {
        EXPECT_FALSE(VerifyOn(*file, other, kBin, path)) << what;
      }
    }
  }
}

// The file's stored extension, zeros where it is too short to have one.
ContentExt StoredExt(const Bytes& file) {
  if (file.size() < 8) return {};
  return {file[5], file[6], file[7]};
}

// Damaged files, in the unchecked loop as near the ends: the verifier
// answers as decoding and comparing does, and refuses a refused file even
// against the bytes the decoder made before its fault.
TEST(Verifier, AgreesWithDecodingOnDamagedFiles) {
  std::mt19937 rng(7);
  for (const Bytes& content : DamageBases(rng)) {
    const Bytes original = *EncodeOn(content, std::nullopt);
    for (int i = 0; i < 300; ++i) {
      const Bytes file = Damage(original, rng, i);
      const std::optional<Bytes> decoded = DecodeOn(file, std::nullopt);
      for (CodecPath path : SupportedPaths()) {
        SCOPED_TRACE(std::string(fast::CodecPathName(path)) + ", damage " + std::to_string(i));
        EXPECT_EQ(VerifyOn(file, content, kBin, path), DecodeAndCompare(file, content, kBin));
        if (decoded) {
          const Bytes decoded_content(decoded->begin(), decoded->end() - 3);
          EXPECT_TRUE(VerifyOn(file, decoded_content, StoredExt(file), path));
        } else if (const std::optional<Bytes> prefix = DecodedPrefix(file, path)) {
          EXPECT_FALSE(VerifyOn(file, *prefix, StoredExt(file), path));
        }
      }
    }
  }
}

}  // namespace
}  // namespace dunra
