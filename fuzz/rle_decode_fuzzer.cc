// The decoder on arbitrary bytes: it either refuses them with MalformedFile
// or returns exactly ContentSize bytes and the extension bytes unchanged;
// any other exception, crash or out-of-bounds access is a fault. What it
// returns must survive encoding and decoding again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "codec/rle_format.h"
#include "codec/rle_gather.h"
#include "codec/rle_header.h"
#include "fuzz/fuzz_check.h"

namespace {

// The pieces extraction writes in place of a decoded buffer, joined; the
// file refused as the decoder refused it.
std::optional<std::vector<uint8_t>> Gather(std::span<const uint8_t> file) {
  try {
    const dunra::FileParts parts = dunra::SplitFile(file);
    const dunra::GatheredContent gathered(parts.header_and_control, parts.literals);
    std::vector<uint8_t> staging(static_cast<size_t>(gathered.content_size()));
    std::vector<uint8_t> joined;
    for (std::span<const uint8_t> piece : gathered.Pieces(staging.data())) {
      joined.insert(joined.end(), piece.begin(), piece.end());
    }
    return joined;
  } catch (const dunra::MalformedFile&) {
    return std::nullopt;
  }
}

bool GatheredEqually(std::span<const uint8_t> file, std::span<const uint8_t> content) {
  const std::optional<std::vector<uint8_t>> joined = Gather(file);
  return joined && std::equal(joined->begin(), joined->end(), content.begin(), content.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  dunra::DecodedFile decoded;
  try {
    decoded = dunra::DecodeRunLength(file);
  } catch (const dunra::MalformedFile&) {
    FUZZ_CHECK(!Gather(file));
    return 0;
  }
  FUZZ_CHECK(size >= 8);
  FUZZ_CHECK(decoded.content.size() == static_cast<size_t>(data[0] | data[1] << 8 | data[2] << 16));
  FUZZ_CHECK(decoded.ext == (dunra::ContentExt{data[5], data[6], data[7]}));
  FUZZ_CHECK(GatheredEqually(file, decoded.content));

  try {
    const auto again = dunra::EncodeFile(decoded.content, decoded.ext);
    FUZZ_CHECK(dunra::DecodeRunLength(again).content == decoded.content);
  } catch (const dunra::ContentTooLarge&) {
    // A file may describe its content more densely than the encoder would.
  }
  return 0;
}
