// The ".dun" compressed-file format: constants, header layout and the two
// transforms between a content buffer and a compressed file.
//
//   offset  length  field
//   0       3       ContentSize    N, unsigned 24-bit little-endian
//   3       2       LiteralOffset  8 + control length, unsigned 16-bit LE
//   5       3       ContentExt     first three extension bytes, zero-padded
//   8       ...     control stream (LiteralOffset - 8 bytes)
//   LiteralOffset   literal stream, to the end of the file
//
// Control bytes: 31 copies 31 literals with no run; 32..255 copy (b & 31)
// literals then repeat the last one (b >> 5) - 1 more times; 0..30 copy b
// literals then repeat the last one (next control byte) - 1 more times. The
// last content byte is always the final literal, after the last control
// byte used. See rle_format.md for the full description.
#ifndef DUNRA_CODEC_RLE_FORMAT_H_
#define DUNRA_CODEC_RLE_FORMAT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "codec/byte_buffer.h"

namespace dunra {

inline constexpr int32_t kHeaderSize = 8;
inline constexpr int32_t kContentSizeOffset = 0;
inline constexpr int32_t kLiteralOffsetOffset = 3;
inline constexpr int32_t kContentExtOffset = 5;

inline constexpr int32_t kMaxContentSize = 16'777'215;                         // 2^24 - 1
inline constexpr int32_t kMaxLiteralOffset = 65'535;                           // 2^16 - 1
inline constexpr int32_t kMaxControlLength = kMaxLiteralOffset - kHeaderSize;  // 65,527
// The caller's header buffer: header plus room for 65,528 control bytes.
inline constexpr int32_t kHeaderBufferSize = 65'536;

inline constexpr uint8_t kLiteralsOnly = 31;
inline constexpr int kMaxLiteralCount = 31;
inline constexpr int kMaxRunLength = 255;

using ContentExt = std::array<uint8_t, 3>;

// Every codec failure; the file commands turn any of them into their one
// failure message.
class CodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The content cannot be described by the format: N >= 2^24, or it needs
// more than kMaxControlLength control bytes.
class ContentTooLarge : public CodecError {
 public:
  using CodecError::CodecError;
};

// The input is not a well-formed compressed file.
class MalformedFile : public CodecError {
 public:
  using CodecError::CodecError;
};

struct EncodedLengths {
  int32_t control_length = 0;
  int32_t literal_count = 0;
};

// Encodes content[0..n) into the caller's buffers: the control stream goes
// to header_buffer[8..), which must hold kHeaderBufferSize bytes, the
// literal stream to literal_buffer, which must hold n + 1 bytes. Header
// bytes 0..7 are not touched. Throws ContentTooLarge, having written
// nothing past either buffer, when the content exceeds the format, and
// CodecError for a negative n.
//
// The buffers need not be initialised: the encoder never reads them, and
// stores only below header_buffer + 8 + control_length + 64 and below
// literal_buffer + literal_count + 64 (and within the sizes above). So
// storage from std::make_unique_for_overwrite or ByteBuffer::Uninitialized
// has only the pages of what is written touched. When it throws, it may
// have stored anywhere in the two buffers.
EncodedLengths EncodeRunLength(const uint8_t* content, int32_t n, uint8_t* header_buffer,
                               uint8_t* literal_buffer);

// The streams of one file, each in a buffer of its own.
struct EncodedStreams {
  ByteBuffer header_and_control;  // the header and control stream: LiteralOffset bytes
  ByteBuffer literals;            // the literal stream
  size_t size() const { return header_and_control.size() + literals.size(); }
};

// Encodes content with its header, ready to be written as two pieces.
// The buffers are never zero-filled: of the literal buffer's n + 1 bytes
// only those the encoder writes are touched. Throws as EncodeRunLength.
EncodedStreams EncodeStreams(std::span<const uint8_t> content, const ContentExt& ext);

// Fills header bytes 0..7 from the content size, the encoder's result and
// the extension bytes.
void WriteHeader(uint8_t* header, int32_t n, EncodedLengths lengths, const ContentExt& ext);

struct DecodedFile {
  ByteBuffer content;
  ContentExt ext{};
};

// Decodes a whole compressed file. Throws MalformedFile on any input that
// would read or write out of bounds or that breaks the format's structure
// (see rle_format.md); every file EncodeRunLength can produce decodes.
// The content is written straight into a buffer that was never zeroed.
DecodedFile DecodeRunLength(std::span<const uint8_t> file);

// Decodes a file held as two pieces: the header with its control stream
// (exactly LiteralOffset bytes), and the literal stream.
DecodedFile DecodeStreams(std::span<const uint8_t> header_and_control,
                          std::span<const uint8_t> literals);

// Whether the two pieces decode to exactly content and ext: true where
// DecodeStreams would return them, false where it would return anything
// else or refuse the pieces. It runs the decoder's own checked steps but
// compares each byte with content instead of storing it, and stops at the
// first difference: no output buffer and one pass. Lets a writer check
// its streams before they reach the disk. A refusal is answered false,
// not thrown.
bool StreamsDecodeTo(std::span<const uint8_t> header_and_control, std::span<const uint8_t> literals,
                     std::span<const uint8_t> content, const ContentExt& ext);

// The same for a whole compressed file.
bool DecodesTo(std::span<const uint8_t> file, std::span<const uint8_t> content,
               const ContentExt& ext);

// Convenience: the whole compressed file for a content and its extension.
std::vector<uint8_t> EncodeFile(std::span<const uint8_t> content, const ContentExt& ext);

}  // namespace dunra

#endif  // DUNRA_CODEC_RLE_FORMAT_H_
