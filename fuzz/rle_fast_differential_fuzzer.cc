// The fast codec against the readable one on arbitrary bytes, on every path
// this processor runs. The input is decoded as a compressed file (both
// decoders must refuse it, or both return the same content and extension)
// and encoded as a content (both encoders must refuse it, or both write the
// same file, within buffers of exactly the promised sizes). The verifier
// must accept the input against what the decoder made of it, and refuse a
// refused input even against the bytes the decoder made before its fault.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "codec/rle_test_util.h"
#include "fuzz/fuzz_check.h"

using dunra::test_util::Bytes;
using dunra::test_util::DecodedPrefix;
using dunra::test_util::DecodeOn;
using dunra::test_util::EncodeOn;
using dunra::test_util::SupportedPaths;
using dunra::test_util::VerifyOn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes input(data, data + size);
  const std::optional<Bytes> decoded = DecodeOn(input, std::nullopt);
  const std::optional<Bytes> encoded = EncodeOn(input, std::nullopt);
  for (dunra::fast::CodecPath path : SupportedPaths()) {
    FUZZ_CHECK(DecodeOn(input, path) == decoded);
    FUZZ_CHECK(EncodeOn(input, path) == encoded);
    if (decoded) {
      const Bytes content(decoded->begin(), decoded->end() - 3);
      const dunra::ContentExt ext = {data[5], data[6], data[7]};
      FUZZ_CHECK(VerifyOn(input, content, ext, path));
      if (!content.empty()) {
        Bytes changed = content;
        changed[size % content.size()] ^= 1;
        FUZZ_CHECK(!VerifyOn(input, changed, ext, path));
      }
    } else if (const std::optional<Bytes> prefix = DecodedPrefix(input, path)) {
      FUZZ_CHECK(!VerifyOn(input, *prefix, {data[5], data[6], data[7]}, path));
    }
  }
  return 0;
}
