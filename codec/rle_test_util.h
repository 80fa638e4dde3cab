// Building byte strings for the codec tests.
#ifndef DUNRA_CODEC_RLE_TEST_UTIL_H_
#define DUNRA_CODEC_RLE_TEST_UTIL_H_

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "codec/rle_fast.h"
#include "codec/rle_format.h"
#include "codec/rle_gather.h"
#include "codec/rle_header.h"
#include "codec/rle_reference.h"

namespace dunra::test_util {

using Bytes = std::vector<uint8_t>;

inline constexpr ContentExt kTxt = {'t', 'x', 't'};

// "1F 41 42" -> {0x1F, 0x41, 0x42}; spaces are ignored.
inline Bytes Hex(std::string_view hex) {
  Bytes out;
  int high = -1;
  for (char c : hex) {
    if (c == ' ') continue;
    const int digit = std::stoi(std::string(1, c), nullptr, 16);
    if (high < 0) {
      high = digit;
    } else {
      out.push_back(static_cast<uint8_t>(high << 4 | digit));
      high = -1;
    }
  }
  return out;
}

inline Bytes Text(std::string_view s) { return {s.begin(), s.end()}; }

inline Bytes Repeat(uint8_t byte, size_t count) { return Bytes(count, byte); }

// count bytes first, first + 1, ...: no two neighbours equal.
inline Bytes Ascending(uint8_t first, size_t count) {
  Bytes out(count);
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(first + i);
  return out;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// count bytes cycling through 1..200: no two neighbours equal, never 0xFF.
inline Bytes Filler(size_t count, int phase = 0) {
  Bytes out(count);
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(1 + (i + phase) % 200);
  return out;
}

// Runs with mostly short lengths over a small alphabet, so that pairs,
// pending counts of every value and runs next to runs all occur.
inline Bytes RandomMix(std::mt19937& rng, size_t size) {
  static constexpr int kLengths[] = {1, 1, 1, 1,  2,  2,  3,   3,   4,   5,   6,
                                     7, 8, 9, 12, 30, 60, 254, 255, 256, 257, 600};
  std::uniform_int_distribution<int> pick(0, std::size(kLengths) - 1);
  std::uniform_int_distribution<int> alphabet(0, 3);
  Bytes out;
  while (out.size() < size) {
    out.insert(out.end(), kLengths[pick(rng)], static_cast<uint8_t>(alphabet(rng)));
  }
  out.resize(size);
  return out;
}

using Encoder = EncodedLengths (*)(const uint8_t* content, int32_t n, uint8_t* header_buffer,
                                   uint8_t* literal_buffer);
using StreamDecoder = DecodedFile (*)(std::span<const uint8_t> header_and_control,
                                      std::span<const uint8_t> literals);

// A pair of transforms the codec tests run against.
struct CodecUnderTest {
  const char* name;
  Encoder encode;
  StreamDecoder decode_streams;
};

// The format's own functions, and the readable versions that define them.
inline const CodecUnderTest kCodecsUnderTest[] = {
    {"Public", &EncodeRunLength, &DecodeStreams},
    {"Reference", &reference::EncodeRunLength, &reference::DecodeStreams},
};

// Names parameterized tests after their codec.
template <typename TestParamInfo>
std::string CodecName(const TestParamInfo& info) {
  return info.param.name;
}

inline DecodedFile Decode(const CodecUnderTest& codec, std::span<const uint8_t> file) {
  const FileParts parts = SplitFile(file);
  return codec.decode_streams(parts.header_and_control, parts.literals);
}

// Encodes through the raw interface into buffers of exactly the sizes the
// encoder is promised (so the sanitizer build sees any write past them) and
// joins header, control stream and literal stream into a whole file.
template <typename EncodeFunction = Encoder>
Bytes EncodeIntoExactBuffers(const Bytes& content, const ContentExt& ext,
                             EncodeFunction encode = &EncodeRunLength) {
  const auto n = static_cast<int32_t>(content.size());
  Bytes header(kHeaderBufferSize);
  Bytes literals(content.size() + 1);
  const EncodedLengths lengths = encode(content.data(), n, header.data(), literals.data());
  WriteHeader(header.data(), n, lengths, ext);
  header.resize(kHeaderSize + lengths.control_length);
  literals.resize(lengths.literal_count);
  return Concat({header, literals});
}

// The fast codec's paths this processor runs.
inline std::vector<fast::CodecPath> SupportedPaths() {
  std::vector<fast::CodecPath> paths;
  for (fast::CodecPath p : fast::kAllCodecPaths) {
    if (fast::IsSupported(p)) paths.push_back(p);
  }
  return paths;
}

// The fast codec on one path, or the readable one when there is none.
using PathOrReference = std::optional<fast::CodecPath>;

// The whole file, extension "bin", that the encoder writes through
// EncodeIntoExactBuffers; nullopt when it refuses the content.
inline std::optional<Bytes> EncodeOn(const Bytes& content, PathOrReference path) {
  const ContentExt bin = {'b', 'i', 'n'};
  try {
    if (!path) return EncodeIntoExactBuffers(content, bin, &reference::EncodeRunLength);
    return EncodeIntoExactBuffers(
        content, bin,
        [&](const uint8_t* c, int32_t n, uint8_t* header_buffer, uint8_t* literal_buffer) {
          return fast::EncodeRunLength(c, n, header_buffer, literal_buffer, *path);
        });
  } catch (const ContentTooLarge&) {
    return std::nullopt;
  }
}

// The decoded content followed by the three extension bytes; nullopt when
// the decoder refuses the file.
inline std::optional<Bytes> DecodeOn(const Bytes& file, PathOrReference path) {
  try {
    const FileParts parts = SplitFile(file);
    const DecodedFile d = path
                              ? fast::DecodeStreams(parts.header_and_control, parts.literals, *path)
                              : reference::DecodeStreams(parts.header_and_control, parts.literals);
    Bytes out(d.content.begin(), d.content.end());
    out.insert(out.end(), d.ext.begin(), d.ext.end());
    return out;
  } catch (const MalformedFile&) {
    return std::nullopt;
  }
}

// The gathered pieces of file, joined, with the extension bytes after
// them as DecodeOn returns them; nullopt when the file is refused.
inline std::optional<Bytes> GatherOn(const Bytes& file) {
  try {
    const FileParts parts = SplitFile(file);
    const GatheredContent gathered(parts.header_and_control, parts.literals);
    Bytes staging(static_cast<size_t>(gathered.content_size()));
    Bytes out;
    for (std::span<const uint8_t> piece : gathered.Pieces(staging.data())) {
      out.insert(out.end(), piece.begin(), piece.end());
    }
    out.insert(out.end(), gathered.ext().begin(), gathered.ext().end());
    return out;
  } catch (const MalformedFile&) {
    return std::nullopt;
  }
}

// Contents whose files the damage tests spoil: short enough to reach the
// checked ends, long enough for the unchecked loops.
inline std::vector<Bytes> DamageBases(std::mt19937& rng) {
  std::vector<Bytes> contents;
  for (size_t size : {0, 1, 2, 40, 400, 3'000, 50'000}) {
    contents.push_back(RandomMix(rng, size));
  }
  contents.push_back(Filler(20'000));
  return contents;
}

// The whole file spoilt in one of six ways, chosen by kind % 6.
inline Bytes Damage(Bytes file, std::mt19937& rng, int kind) {
  const size_t literal_offset = file[3] | file[4] << 8;
  std::uniform_int_distribution<size_t> anywhere(0, file.size() - 1);
  std::uniform_int_distribution<size_t> in_control(8, literal_offset - 1);
  switch (kind % 6) {
    case 0:  // any byte of the control stream
      file[in_control(rng)] = static_cast<uint8_t>(rng());
      break;
    case 1: {  // a run of zero, a run before any literal, a literals-only byte
      const size_t at = rng() % 3 == 0 ? 8 : in_control(rng);
      file[at] = std::array<uint8_t, 4>{0, 0xE0, 0x20, 31}[rng() % 4];
      if (at + 1 < literal_offset && rng() % 2 == 0) file[at + 1] = 0;
      break;
    }
    case 2:  // cut short
      file.resize(anywhere(rng));
      break;
    case 3: {  // another content size, a little or a lot
      const int32_t n = (file[0] | file[1] << 8 | file[2] << 16) + static_cast<int32_t>(rng() % 9) -
                        4 + (rng() % 4 == 0 ? static_cast<int32_t>(rng() % 100'000) : 0);
      file[0] = static_cast<uint8_t>(n);
      file[1] = static_cast<uint8_t>(n >> 8);
      file[2] = static_cast<uint8_t>(n >> 16);
      break;
    }
    case 4:  // another literal offset
      file[3] = static_cast<uint8_t>(file[3] + rng() % 5 - 2);
      break;
    case 5:  // bytes after the final literal
      file.insert(file.end(), rng() % 70, static_cast<uint8_t>(rng()));
      break;
  }
  return file;
}

// What the verifier on path says of file against content and ext.
inline bool VerifyOn(const Bytes& file, const Bytes& content, const ContentExt& ext,
                     fast::CodecPath path) {
  FileParts parts;
  try {
    parts = SplitFile(file);
  } catch (const MalformedFile&) {
    return false;
  }
  return fast::StreamsDecodeTo(parts.header_and_control, parts.literals, content, ext, path);
}

// What decoding by the reference and then comparing says.
inline bool DecodeAndCompare(const Bytes& file, const Bytes& content, const ContentExt& ext) {
  const std::optional<Bytes> decoded = DecodeOn(file, std::nullopt);
  return decoded && *decoded == Concat({content, Bytes(ext.begin(), ext.end())});
}

// The ContentSize bytes the decoder on path holds when it has finished
// or refused the file, in a buffer that was zero; for a refused file, the
// bytes it made before the fault and whatever it had stored beyond.
// nullopt when the header itself is refused.
inline std::optional<Bytes> DecodedPrefix(const Bytes& file, fast::CodecPath path) {
  FileParts parts;
  Header header;
  try {
    parts = SplitFile(file);
    header = ParseHeader(parts.header_and_control);
  } catch (const MalformedFile&) {
    return std::nullopt;
  }
  Bytes out(static_cast<size_t>(header.content_size) + 1);
  try {
    fast::DecodeStreamsInto(parts.header_and_control, parts.literals, out, path);
  } catch (const MalformedFile&) {
  }
  out.pop_back();
  return out;
}

}  // namespace dunra::test_util

#endif  // DUNRA_CODEC_RLE_TEST_UTIL_H_
