/*
 * Rebuilds content from the streams byte by byte. ParseHeader gives the size and extension, then
 * WalkControl follows the control bytes and stores through ExactStoreSink. Any fault the walk
 * reports becomes MalformedFile, and the spare byte is cut off.
 */
#include "codec/rle_control_walk.h"
#include "codec/rle_header.h"
#include "codec/rle_reference.h"

namespace dunra::reference {

DecodedFile DecodeStreams(std::span<const uint8_t> header_and_control,
                          std::span<const uint8_t> literals) {
  const Header header = ParseHeader(header_and_control);
  const std::span<const uint8_t> control = header_and_control.subspan(kHeaderSize);
  const int32_t n = header.content_size;

  DecodedFile result;
  result.ext = header.ext;
  // One byte more: the final literal of an empty content lands there.
  result.content = ByteBuffer::Uninitialized(static_cast<size_t>(n) + 1);
  if (const char* fault = WalkControl(control.data(), control.size(), literals.data(),
                                      literals.size(), n, ExactStoreSink{result.content.data()})) {
    throw MalformedFile(fault);
  }
  // This drops the spare byte, so content.size() equals the header's content size.
  result.content.Truncate(n);
  return result;
}

}  // namespace dunra::reference
