// The vectorised decoder, written once over a set of vector operations
// (Ops) and instantiated per instruction-set level. Included only by the
// rle_kernels_*.cc files; everything here has internal linkage.
//
// While enough control bytes, literals and output room remain, a step
// needs no checks: literals are copied 32 at a time and runs filled in
// whole blocks, the overshoot being overwritten by later steps. The first
// and last steps are the checked walk the byte-at-a-time decoder takes,
// failing exactly where it fails. The same steps also verify: they compare the bytes with
// a given content instead of storing them.
#ifndef DUNRA_CODEC_RLE_FAST_DECODER_H_
#define DUNRA_CODEC_RLE_FAST_DECODER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "codec/rle_control_walk.h"
#include "codec/rle_window_masks.h"

namespace dunra::fast {
namespace {

// Output room an unchecked step may need past its position: 31 literals
// plus a fill of up to 254 bytes rounded up to whole blocks (256), or a
// block copy's 63 bytes of overshoot.
constexpr int32_t kDecodeMargin = 320;

// Where the decoded bytes go. The steps are written once over a sink:
// StoreSink writes the bytes to the output, CompareSink checks them
// against the content they must equal. A sink returns false at the first
// difference (StoreSink never does), and the step fails.
//
// The exact calls, of the checked steps, touch only the bytes named:
//   Literals(at, src, count)  src[0..count) at out[at..]
//   Run(at, v, count)         count bytes v at out[at..]
//   Final(at, v)              the final literal at out[at], at <= N
// The block calls, of the unchecked loop, may read and store past the
// bytes named, up to the output room and source room the loop keeps:
//   Literals32(at, src, count)  count <= 31; touches 32 bytes
//   Literals64(at, src, count)  count <= 64; touches 64 bytes
//   LiteralBlocks(at, src, count)  touches count rounded up to 64
//   ShortRun(at, v, count)      count <= 6; touches 8 bytes
//   LongRun(at, v, count)       count <= 254; touches 256 bytes
// Overshoot only ever lies where later steps store again.
template <class Ops>
struct StoreSink : ExactStoreSink {
  bool Literals32(int32_t at, const uint8_t* src, int32_t) {
    Ops::Copy32(out + at, src);
    return true;
  }
  bool Literals64(int32_t at, const uint8_t* src, int32_t) {
    Ops::Copy64(out + at, src);
    return true;
  }
  bool LiteralBlocks(int32_t at, const uint8_t* src, int32_t count) {
    for (int32_t i = 0; i < count; i += 64) Ops::Copy64(out + at + i, src + i);
    return true;
  }
  bool ShortRun(int32_t at, uint8_t v, int32_t) {
    const uint64_t repeated = 0x0101010101010101ull * v;
    std::memcpy(out + at, &repeated, 8);
    return true;
  }
  bool LongRun(int32_t at, uint8_t v, int32_t count) {
    Ops::Fill(out + at, v, count);
    return true;
  }
};

template <class Ops>
struct CompareSink {
  const uint8_t* content;
  int32_t content_size;

  bool Literals(int32_t at, const uint8_t* src, int32_t count) {
    return std::memcmp(content + at, src, count) == 0;
  }
  bool Run(int32_t at, uint8_t v, int32_t count) {
    const uint8_t* p = content + at;
    const uint64_t repeated = 0x0101010101010101ull * v;
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
      uint64_t word;
      std::memcpy(&word, p + i, 8);
      if (word != repeated) return false;
    }
    for (; i < count; ++i) {
      if (p[i] != v) return false;
    }
    return true;
  }
  // The empty content's final literal has no place to match.
  bool Final(int32_t at, uint8_t v) { return at >= content_size || content[at] == v; }
  bool Literals32(int32_t at, const uint8_t* src, int32_t count) {
    return (~Ops::EqMask64(content + at, src) & LowBits(count)) == 0;
  }
  bool Literals64(int32_t at, const uint8_t* src, int32_t count) {
    return (~Ops::EqMask64(content + at, src) & LowBits(count)) == 0;
  }
  bool LiteralBlocks(int32_t at, const uint8_t* src, int32_t count) {
    return std::memcmp(content + at, src, count) == 0;
  }
  bool ShortRun(int32_t at, uint8_t v, int32_t count) {
    uint64_t word;
    std::memcpy(&word, content + at, 8);
    return ((word ^ 0x0101010101010101ull * v) & LowBits(8 * count)) == 0;
  }
  bool LongRun(int32_t at, uint8_t v, int32_t count) {
    uint64_t differ = 0;
    for (int32_t i = 0; i < count; i += 64) {
      differ |= ~Ops::EqByteMask64(content + at + i, v) & LowBits(count - i);
    }
    return differ == 0;
  }
};

// Decodes content_size bytes into the sink. Returns nullptr when done,
// else why the streams were rejected or, for a CompareSink, kContentDiffers.
template <class Ops, class Sink>
const char* DecodeWith(const uint8_t* control, size_t control_length, const uint8_t* literals,
                       size_t literal_count, int32_t content_size, Sink sink) {
  ControlWalk<Sink> d{control, control_length, literals, literal_count, content_size - 1, sink};
  // Checked until the first literal is out, so that every later run has
  // its byte.
  while (d.count < d.body && d.lc == 0) {
    if (const char* fault = d.Step()) return fault;
  }

  if (d.body > kDecodeMargin) {
    const int32_t body = d.body;
    const int32_t fast_end = body - kDecodeMargin;
    size_t cc = d.cc, lc = d.lc;
    int32_t count = d.count;
    while (count <= fast_end && cc + 2 <= control_length && lc + 64 <= literal_count) {
      const uint8_t b = control[cc];
      if (b >= 32) {
        // Short-run byte: literals, then the last of them (b >> 5) - 1
        // more times, at most 6.
        ++cc;
        if (!sink.Literals32(count, literals + lc, b & 31)) return kContentDiffers;
        lc += b & 31;
        count += b & 31;
        if (!sink.ShortRun(count, literals[lc - 1], (b >> 5) - 1)) return kContentDiffers;
        count += (b >> 5) - 1;
      } else if (b == 31) {
        if (control[cc + 1] != 31) {
          // A lone literals-only byte.
          ++cc;
          if (!sink.Literals32(count, literals + lc, 31)) return kContentDiffers;
          lc += 31;
          count += 31;
          continue;
        }
        if (cc + 3 <= control_length && control[cc + 2] != 31) {
          // Two: still cheaper than finding the stretch's end.
          cc += 2;
          if (!sink.Literals64(count, literals + lc, 62)) return kContentDiffers;
          lc += 62;
          count += 62;
          continue;
        }
        // A stretch of literals-only bytes: one block copy.
        int32_t k = cc + 3 <= control_length ? 3 : 2;
        if (cc + 64 <= control_length) {
          const uint64_t others = ~Ops::EqByteMask64(control + cc, 31);
          k = others == 0 ? 64 : __builtin_ctzll(others);
        }
        if (count + 31 * k + 64 > body || lc + 31 * k + 64 > literal_count) {
          const int32_t out_room = (body - 64 - count) / 31;
          const size_t literal_room = (literal_count - 64 - lc) / 31;
          if (k > out_room) k = out_room;
          if (static_cast<size_t>(k) > literal_room) k = static_cast<int32_t>(literal_room);
          if (k <= 0) break;
        }
        const int32_t bytes = 31 * k;
        if (!sink.LiteralBlocks(count, literals + lc, bytes)) return kContentDiffers;
        cc += k;
        lc += bytes;
        count += bytes;
      } else {
        // Long-run byte and its run-length byte.
        cc += 2;
        if (!sink.Literals32(count, literals + lc, b)) return kContentDiffers;
        lc += b;
        count += b;
        const int32_t run = control[cc - 1];
        if (run == 0) return "run length of zero";
        if (!sink.LongRun(count, literals[lc - 1], run - 1)) return kContentDiffers;
        count += run - 1;
      }
    }
    d.cc = cc;
    d.lc = lc;
    d.count = count;
  }

  return d.Finish();
}

}  // namespace
}  // namespace dunra::fast

#endif  // DUNRA_CODEC_RLE_FAST_DECODER_H_
