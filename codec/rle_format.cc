/*
 * Entry points of the run-length format. Encoding, decoding and checking a decoding hand their
 * streams to the fast namespace, while this code splits or joins the two streams and writes the
 * header. EncodeStreams checks the size and lets the encoder fill uninitialised buffers. It then
 * writes header bytes 0..7 into the space the encoder left and trims both buffers, and EncodeFile
 * joins the result into one vector.
 */
#include "codec/rle_format.h"

#include "codec/rle_header.h"
#include "codec/rle_fast.h"

namespace dunra {

EncodedLengths EncodeRunLength(const uint8_t* content, int32_t n, uint8_t* header_buffer,
                               uint8_t* literal_buffer) {
  return fast::EncodeRunLength(content, n, header_buffer, literal_buffer);
}

DecodedFile DecodeStreams(std::span<const uint8_t> header_and_control,
                          std::span<const uint8_t> literals) {
  return fast::DecodeStreams(header_and_control, literals);
}

bool StreamsDecodeTo(std::span<const uint8_t> header_and_control, std::span<const uint8_t> literals,
                     std::span<const uint8_t> content, const ContentExt& ext) {
  return fast::StreamsDecodeTo(header_and_control, literals, content, ext);
}

bool DecodesTo(std::span<const uint8_t> file, std::span<const uint8_t> content,
               const ContentExt& ext) {
  FileParts parts;
  try {
    parts = SplitFile(file);
  } catch (const MalformedFile&) {
    return false;
  }
  return StreamsDecodeTo(parts.header_and_control, parts.literals, content, ext);
}

void WriteHeader(uint8_t* header, int32_t n, EncodedLengths lengths, const ContentExt& ext) {
  // Header plus control stream, stored low byte first: 10 control bytes give 18. n is stored the
  // same way in three bytes, so 70000 (0x011170) gives 0x70, 0x11, 0x01.
  const int32_t literal_offset = kHeaderSize + lengths.control_length;
  header[0] = static_cast<uint8_t>(n);
  header[1] = static_cast<uint8_t>(n >> 8);
  header[2] = static_cast<uint8_t>(n >> 16);
  header[3] = static_cast<uint8_t>(literal_offset);
  header[4] = static_cast<uint8_t>(literal_offset >> 8);
  header[5] = ext[0];
  header[6] = ext[1];
  header[7] = ext[2];
}

DecodedFile DecodeRunLength(std::span<const uint8_t> file) {
  const FileParts parts = SplitFile(file);
  return DecodeStreams(parts.header_and_control, parts.literals);
}

EncodedStreams EncodeStreams(std::span<const uint8_t> content, const ContentExt& ext) {
  // Checked before the cast below, so a larger size cannot wrap in int32_t.
  if (content.size() > static_cast<size_t>(kMaxContentSize)) {
    throw ContentTooLarge("content exceeds the format's size limit");
  }
  const auto n = static_cast<int32_t>(content.size());
  EncodedStreams streams{ByteBuffer::Uninitialized(kHeaderBufferSize),
                         ByteBuffer::Uninitialized(static_cast<size_t>(n) + 1)};
  const EncodedLengths lengths = EncodeRunLength(
      content.data(), n, streams.header_and_control.data(), streams.literals.data());
  // Must follow the encoder, whose lengths it needs and which leaves bytes 0..7 alone.
  WriteHeader(streams.header_and_control.data(), n, lengths, ext);
  streams.header_and_control.Truncate(kHeaderSize + lengths.control_length);
  streams.literals.Truncate(lengths.literal_count);
  return streams;
}

std::vector<uint8_t> EncodeFile(std::span<const uint8_t> content, const ContentExt& ext) {
  const EncodedStreams streams = EncodeStreams(content, ext);
  std::vector<uint8_t> file;
  file.reserve(streams.size());
  file.insert(file.end(), streams.header_and_control.begin(), streams.header_and_control.end());
  file.insert(file.end(), streams.literals.begin(), streams.literals.end());
  return file;
}

}  // namespace dunra
