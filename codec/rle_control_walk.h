// The control stream's walk, byte for byte, with every refusal a decoder
// makes, written once over a sink that receives what the walk produces:
//   Literals(at, src, count)  src[0..count) make content bytes at..at+count
//   Run(at, v, count)         count more bytes v from at
//   Final(at, v)              the final literal, at content byte at
// Each returns false to stop the walk (a content that differs); the
// decoders store, the summary only counts, the fast decoder's checked
// steps compare. Sinks live in an unnamed namespace of their file, so that
// kernels compiled for different processors never share an instantiation.
#ifndef DUNRA_CODEC_RLE_CONTROL_WALK_H_
#define DUNRA_CODEC_RLE_CONTROL_WALK_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "codec/rle_format.h"

namespace dunra {

// Why a sink stopped the walk.
inline constexpr char kContentDiffers[] = "decodes to other content";

// Beyond the bounds, structure that no encoder output has is refused too:
// a control stream that runs out before the content is complete, a run
// length of 0, a run before any literal (its byte would come from the
// header), and a run that reaches the final literal's place. Bytes never
// reached (an unread closing byte, bytes after the final literal) are
// allowed: the encoder writes them.
template <class Sink>
struct ControlWalk {
  const uint8_t* control;
  size_t control_length;
  const uint8_t* literals;  // may be null when there are none
  size_t literal_count;
  int32_t body;  // content bytes before the final literal
  Sink sink;
  size_t cc = 0;  // control cursor
  size_t lc = 0;  // literal cursor
  int32_t count = 0;

  // One control byte (and its run-length byte). Returns nullptr, or why
  // the streams are refused.
  const char* Step() {
    if (cc >= control_length) return "control stream ends early";
    const uint8_t b = control[cc++];
    int32_t literal_part = b & 31;
    if (literal_part > body - count) literal_part = body - count;
    if (static_cast<size_t>(literal_part) > literal_count - lc) {
      return "literal stream ends early";
    }
    if (literal_part > 0) {
      if (!sink.Literals(count, literals + lc, literal_part)) return kContentDiffers;
      lc += literal_part;
      count += literal_part;
    }
    if (b == kLiteralsOnly) return nullptr;
    int32_t run;
    if (b >= 32) {
      run = b >> 5;
    } else {
      if (cc >= control_length) return "run-length byte missing";
      run = control[cc++];
    }
    if (run == 0) return "run length of zero";
    if (lc == 0) return "run before any literal";
    if (run - 1 > body - count) return "run passes the content's end";
    if (!sink.Run(count, literals[lc - 1], run - 1)) return kContentDiffers;
    count += run - 1;
    return nullptr;
  }

  // Steps until the body is complete, then the final literal.
  const char* Finish() {
    while (count < body) {
      if (const char* fault = Step()) return fault;
    }
    if (lc >= literal_count) return "final literal missing";
    if (!sink.Final(count, literals[lc])) return kContentDiffers;
    return nullptr;
  }
};

// The whole walk for content_size bytes.
template <class Sink>
const char* WalkControl(const uint8_t* control, size_t control_length, const uint8_t* literals,
                        size_t literal_count, int32_t content_size, Sink sink) {
  ControlWalk<Sink> walk{control, control_length, literals, literal_count, content_size - 1, sink};
  return walk.Finish();
}

namespace {

// The sink that stores exactly the bytes the walk names at out; the
// walk has checked every count against the content first.
struct ExactStoreSink {
  uint8_t* out;

  bool Literals(int32_t at, const uint8_t* src, int32_t count) {
    std::memcpy(out + at, src, count);
    return true;
  }
  bool Run(int32_t at, uint8_t v, int32_t count) {
    std::memset(out + at, v, count);
    return true;
  }
  bool Final(int32_t at, uint8_t v) {
    out[at] = v;
    return true;
  }
};

}  // namespace
}  // namespace dunra

#endif  // DUNRA_CODEC_RLE_CONTROL_WALK_H_
