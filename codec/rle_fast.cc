/*
 * Validates sizes, picks the encode, decode and verify kernels for a codec path, and turns kernel
 * refusals into exceptions. Decoding parses the header first, then hands the control stream (the
 * bytes after kHeaderSize) and the literal span to the kernel. The kernel writes into a buffer of
 * content_size + 1 bytes, and DecodeStreams truncates the extra byte away. StreamsDecodeTo runs
 * the verify kernel against given content instead of writing output, and answers false for a
 * mismatch or a malformed header.
 */
#include "codec/rle_fast.h"

#include <string>

#include "codec/rle_fast_kernels.h"
#include "codec/rle_header.h"

namespace dunra::fast {
namespace {

// The kernels' control limit must equal the format's, so too_large from a kernel means exactly
// what the format forbids.
static_assert(kKernelControlCap == kMaxControlLength);

struct Kernels {
  EncodeKernel encode;
  DecodeKernel decode;
  VerifyKernel verify;
};

Kernels KernelsFor(CodecPath path) {
#if defined(DUNRA_HAVE_X86_KERNELS)
  // A path the processor cannot run falls back to the portable kernels instead of failing, so
  // naming kAvx512 on a machine without it still gives a working codec.
  if (IsSupported(path)) {
    if (path == CodecPath::kAvx512) return {EncodeAvx512, DecodeAvx512, VerifyAvx512};
    if (path == CodecPath::kAvx2) return {EncodeAvx2, DecodeAvx2, VerifyAvx2};
  }
#endif
  (void)path;
  return {EncodePortable, DecodePortable, VerifyPortable};
}

// Decodes into out, which holds header.content_size + 1 bytes.
void DecodeParsed(const Header& header, std::span<const uint8_t> header_and_control,
                  std::span<const uint8_t> literals, uint8_t* out, CodecPath path) {
  const std::span<const uint8_t> control = header_and_control.subspan(kHeaderSize);
  if (const char* fault = KernelsFor(path).decode(control.data(), control.size(), literals.data(),
                                                  literals.size(), header.content_size, out)) {
    throw MalformedFile(fault);
  }
}

}  // namespace

EncodedLengths EncodeRunLength(const uint8_t* content, int32_t n, uint8_t* header_buffer,
                               uint8_t* literal_buffer, CodecPath path) {
  // Both size checks come before the kernel, so it only ever sees 0 to kMaxContentSize bytes.
  if (n < 0) throw CodecError("negative content size");
  if (n > kMaxContentSize) {
    throw ContentTooLarge("content of " + std::to_string(n) +
                          " bytes exceeds the format's size limit");
  }
  const KernelEncodeResult r =
      KernelsFor(path).encode(content, n, header_buffer + kHeaderSize, literal_buffer);
  if (r.too_large) {
    throw ContentTooLarge("content needs more than " + std::to_string(kMaxControlLength) +
                          " control bytes");
  }
  return {r.control_length, r.literal_count};
}

int32_t DecodeStreamsInto(std::span<const uint8_t> header_and_control,
                          std::span<const uint8_t> literals, std::span<uint8_t> out,
                          CodecPath path) {
  const Header header = ParseHeader(header_and_control);
  // The extra byte gives the final literal of an empty content, which the walk stores at index 0,
  // a place to go.
  if (out.size() < static_cast<size_t>(header.content_size) + 1) {
    throw CodecError("decode buffer too small");
  }
  DecodeParsed(header, header_and_control, literals, out.data(), path);
  return header.content_size;
}

DecodedFile DecodeStreams(std::span<const uint8_t> header_and_control,
                          std::span<const uint8_t> literals, CodecPath path) {
  const Header header = ParseHeader(header_and_control);
  DecodedFile result;
  result.ext = header.ext;
  // content_size + 1 bytes for the same reason as in DecodeStreamsInto, left unzeroed because the
  // decoder writes them.
  result.content = ByteBuffer::Uninitialized(static_cast<size_t>(header.content_size) + 1);
  DecodeParsed(header, header_and_control, literals, result.content.data(), path);
  // Truncate keeps the storage and only drops the extra byte from the size.
  result.content.Truncate(header.content_size);
  return result;
}

bool StreamsDecodeTo(std::span<const uint8_t> header_and_control, std::span<const uint8_t> literals,
                     std::span<const uint8_t> content, const ContentExt& ext, CodecPath path) {
  Header header;
  try {
    // A malformed header answers false instead of throwing; any other exception from ParseHeader
    // still propagates.
    header = ParseHeader(header_and_control);
  } catch (const MalformedFile&) {
    return false;
  }
  // Extension and size are compared first, so the verify kernel is only called with content of
  // exactly content_size bytes.
  if (header.ext != ext || static_cast<size_t>(header.content_size) != content.size()) {
    return false;
  }
  const std::span<const uint8_t> control = header_and_control.subspan(kHeaderSize);
  return KernelsFor(path).verify(control.data(), control.size(), literals.data(), literals.size(),
                                 header.content_size, content.data()) == nullptr;
}

}  // namespace dunra::fast
