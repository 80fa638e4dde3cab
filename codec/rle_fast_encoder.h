// The vectorised encoder, written once over a set of vector operations
// (Ops) and instantiated per instruction-set level. Included only by the
// rle_kernels_*.cc files; everything here has internal linkage.
//
// Why it is byte-identical to the byte-at-a-time state machine: the last
// content byte is always the final literal, so only y = content[0..n-1)
// is coded. In y, a maximal stretch of equal bytes shorter than 3 only
// ever adds literals, and the pending count then grows by one per literal
// byte, wrapping at 31 with one literals-only byte, whether the bytes come
// as singles or as pairs. A stretch of 3 or more (a "run") is cut into
// chunks of 255 and a rest; a rest of 1 or 2 is literals again. The one
// twist is pending count 0 at the start of a run: its first byte is then
// forced out as a single literal. So the encoder only has to find the runs
// of 3 or more; everything between them is copied and counted in bulk.
#ifndef DUNRA_CODEC_RLE_FAST_ENCODER_H_
#define DUNRA_CODEC_RLE_FAST_ENCODER_H_

#include <cassert>
#include <cstdint>
#include <cstring>

#include "codec/rle_fast_kernels.h"
#include "codec/rle_window_masks.h"

namespace dunra::fast {
namespace {

struct EncoderOutput {
  uint8_t* control;
  uint8_t* literals;
  int32_t control_length;
  int32_t literal_count;
  int32_t pending;  // the literal count the next run byte would carry
};

// Accounts for m literal bytes already placed in the literal stream.
inline bool CountLiterals(EncoderOutput& out, int32_t m) {
  int32_t pending = out.pending + m;
  if (pending >= 31) {
    const int32_t literals_only = pending / 31;
    const int32_t room = kKernelControlCap - out.control_length;
    if (literals_only > room) {
      // Fill the stream to its limit as the byte-at-a-time encoder does.
      std::memset(out.control + out.control_length, 31, room);
      out.control_length += room;
      return false;
    }
    std::memset(out.control + out.control_length, 31, literals_only);
    out.control_length += literals_only;
    pending -= 31 * literals_only;
  }
  out.pending = pending;
  return true;
}

// Emits a run of length >= 3 of byte v in full generality: pending count
// 0, runs longer than 255, rests of 1 or 2, and an exact limit check.
// On overflow the control stream is left full, as the byte-at-a-time
// encoder leaves it.
inline bool EmitRun(EncoderOutput& out, uint8_t v, int32_t length) {
  if (out.pending == 0) {
    out.literals[out.literal_count++] = v;
    out.pending = 1;
    --length;
  }
  while (length >= 3) {
    const int32_t chunk = length > 255 ? 255 : length;
    if (chunk <= 7) {
      if (out.control_length + 1 > kKernelControlCap) return false;
      out.control[out.control_length++] = static_cast<uint8_t>(out.pending + 32 * chunk);
    } else {
      if (out.control_length + 2 > kKernelControlCap) {
        if (out.control_length < kKernelControlCap) {
          out.control[out.control_length++] = static_cast<uint8_t>(out.pending);
        }
        return false;
      }
      out.control[out.control_length++] = static_cast<uint8_t>(out.pending);
      out.control[out.control_length++] = static_cast<uint8_t>(chunk);
    }
    out.literals[out.literal_count++] = v;
    out.pending = 1;
    length -= chunk;
  }
  for (; length > 0; --length) {
    out.literals[out.literal_count++] = v;
    if (!CountLiterals(out, 1)) return false;
  }
  return true;
}

// First index >= k where y differs from v, or end. y[k - 1] == v.
template <class Ops>
inline int32_t RunEnd(const uint8_t* y, int32_t k, int32_t end, uint8_t v) {
  while (k + 64 <= end) {
    if (!Ops::AllEqual64(y + k, v)) {
      return k + __builtin_ctzll(~Ops::EqByteMask64(y + k, v));
    }
    k += 64;
  }
  while (k < end && y[k] == v) ++k;
  return k;
}

// The dense-window contract: Ops::CodeDenseWindow, where
// Ops::kCodesDenseWindows, and CodeDenseWindowByRun otherwise, code at
// once the runs that start and end in the 64 bytes at yw, when each is a
// short run (3 to 7) and no pending count reaches 31, so that each run is
// one control byte pending + 32 * length and the literals are the bytes
// that do not continue a run.
//   equal     bit i set where yw[i] == yw[i + 1]
//   starts    RunFirstBytes of the window, not 0; the lowest is the byte
//             at the write positions (no run passes through yw[0]: the
//             window before coded it)
//   pending   1 to 30, the count the first run carries
//   control, literals  the write positions
// A last run that goes on past the window is left to the caller. A window
// that does not fit comes back as runs 0, with nothing changed that
// counts. Either way the call may store past what it counts, but below
// control + 64 and literals + 64, and reads no further than yw + 128.
struct DenseWindowResult {
  int runs;      // runs coded, 0 when the window was left alone
  int literals;  // literals stored
  int end;       // the window offset after the last run
};

// The dense-window contract one run at a time, but without a branch per
// run: the checks are gathered and the work thrown away when one fails.
// It also leaves to the caller windows with more than 7 literals between
// two runs, so that 8-byte copies do.
template <class Ops>
DenseWindowResult CodeDenseWindowByRun(const uint8_t* yw, uint64_t equal, uint64_t starts,
                                       int pending, uint8_t* control, uint8_t* literals) {
  uint64_t run_last = RunLastBytes(equal);
  if (run_last == 0) return {0, 0, 0};
  // The first run carries the pending count; its literals are stored.
  int start = __builtin_ctzll(starts), last = __builtin_ctzll(run_last);
  starts &= starts - 1;
  run_last &= run_last - 1;
  int length = last - start + 1;  // 3 or more
  int unfit = length & ~7;        // non-zero when length > 7
  control[0] = static_cast<uint8_t>(pending + 32 * length);
  literals[0] = yw[start];
  int runs = 1, literal_count = 1;
  while (run_last != 0) {
    const int previous_last = last;
    start = __builtin_ctzll(starts);
    last = __builtin_ctzll(run_last);
    starts &= starts - 1;
    run_last &= run_last - 1;
    length = last - start + 1;
    // The literals after the previous run, up to and with this run's byte;
    // also the count this run carries.
    const int carried = start - previous_last;  // 1 or more
    unfit |= (length & ~7) | ((carried - 1) & ~7);
    control[runs++] = static_cast<uint8_t>(carried + 32 * length);
    std::memcpy(literals + literal_count, yw + previous_last + 1, 8);
    literal_count += carried;
  }
  if (unfit != 0) return {0, 0, 0};
  return {runs, literal_count, last + 1};
}

// The window loop codes y = content[0..end), end = n - 1, a window of 64
// candidate run starts at a time, while w + kWindowReach <= end. Between
// its steps:
//   pos  y[0..pos) is coded, and pos starts a stretch of equal bytes;
//   w    the next window; pos <= w, and y[pos..w) holds no run and is
//        already stored where it goes.
// Literals are stored ahead, 64 bytes at a time: y[i..i + 64) goes where
// y[i] belongs should y[pos..i) all be literals, literals + literal_count
// + (i - pos), and is stored again once a run has moved the offsets. Such
// a store reaches at most 64 + i - pos bytes past the write position
// literals + literal_count, and stays inside the n + 1 bytes of the
// literal buffer:
//   - literal_count <= pos, every literal being one byte of y[0..pos), so
//     the store for y[i] ends at most 64 bytes past literals + i;
//   - stores are made only for i <= w + 64, pos being at most w + 64 when
//     a window is done, and a dense window stores less than 64 bytes past
//     its first run's first byte, which is pos;
// so every store ends at or below literals + w + kWindowReach, at most
// literals + end. Control bytes are stored ahead at most 64 bytes past the
// write position control + control_length, by a dense window, which runs
// only while control_length + 64 <= kKernelControlCap; a single run stores
// two bytes, also for a short run (the second is kept for a long one, else
// overwritten later), only while control_length + 2 <= kKernelControlCap;
// everything else checks each byte against the cap. So no store reaches
// the cap, below the 65,528 bytes of room. Reads: a window reads
// y[w..w + 66) and stores y[pos..pos + 64), RunEnd reads 64-byte blocks
// that end at or before end.
inline constexpr int32_t kWindowReach = 128;

// Stores y[i..i + 64) where y[i] goes should y[pos..i) all be literals.
template <class Ops>
[[gnu::always_inline]] inline void StoreLiteralsAhead(const EncoderOutput& out, const uint8_t* y,
                                                      [[maybe_unused]] int32_t end, int32_t pos,
                                                      int32_t i) {
  assert(out.literal_count <= pos && pos <= i && i + 64 <= end);
  Ops::Copy64(out.literals + out.literal_count + (i - pos), y + i);
}

// Step one: stores in place the windows from w on that hold no three equal
// bytes in a row, literals only. Returns false at the end of the window
// loop, true with w at a window that holds a run.
template <class Ops>
[[gnu::always_inline]] inline bool SkipRunFreeWindows(const uint8_t* y, int32_t end,
                                                      const EncoderOutput& out, int32_t pos,
                                                      int32_t& w) {
  const uint8_t* p = y + w;
  const uint8_t* const last = y + (end - kWindowReach);
  uint8_t* l = out.literals + out.literal_count + (w - pos);
  while (p <= last && !Ops::HasTriple64(p)) {
    assert(l <= out.literals + (p - y) && p + 64 <= y + end);
    Ops::Copy64(l, p);
    p += 64;
    l += 64;
  }
  w = static_cast<int32_t>(p - y);
  return p <= last;
}

// Codes together the runs of the window at w, the first of which starts at
// pos, when they keep the dense-window contract, and moves pos and w past
// them. Returns false, with nothing changed, when they do not.
template <class Ops>
[[gnu::always_inline]] inline bool CodeRunsTogether(const uint8_t* y, int32_t end, uint64_t equal,
                                                    uint64_t starts, EncoderOutput& out,
                                                    int32_t& pos, int32_t& w) {
  if (out.pending == 0 || out.control_length + 64 > kKernelControlCap) {
    return false;
  }
  DenseWindowResult r;
  if constexpr (Ops::kCodesDenseWindows) {
    r = Ops::CodeDenseWindow(y + w, equal, starts, out.pending, out.control + out.control_length,
                             out.literals + out.literal_count);
  } else {
    r = CodeDenseWindowByRun<Ops>(y + w, equal, starts, out.pending,
                                  out.control + out.control_length,
                                  out.literals + out.literal_count);
  }
  if (r.runs == 0) return false;
  assert(r.runs <= 21 && pos - w < r.end && r.end <= 64 && r.literals <= r.end - (pos - w));
  out.control_length += r.runs;
  out.literal_count += r.literals;
  out.pending = 1;
  pos = w + r.end;
  if ((r.end == 64 ? 0 : starts >> r.end) == 0) {
    StoreLiteralsAhead<Ops>(out, y, end, pos, pos);
    w += 64;
  } else {
    w = pos;  // a run leaves the window: the next one starts here
  }
  return true;
}

// Codes the runs of the window at w one at a time, from the first, which
// starts at pos, and moves pos and w past them. Returns false when the
// control stream overflows.
template <class Ops>
[[gnu::always_inline]] inline bool CodeRunsOneByOne(const uint8_t* y, int32_t end, uint64_t equal,
                                                    uint64_t starts, EncoderOutput& out,
                                                    int32_t& pos, int32_t& w) {
  const uint64_t last_of_stretch = ~equal;
  do {
    const int bit = __builtin_ctzll(starts);
    starts &= starts - 1;
    const int32_t j = w + bit;
    if (j != pos) {
      // Earlier runs in this window moved the offsets: store again.
      StoreLiteralsAhead<Ops>(out, y, end, pos, pos);
      out.literal_count += j - pos;
      if (!CountLiterals(out, j - pos)) return false;
    }
    const uint8_t v = y[j];
    const uint64_t run_ends = last_of_stretch >> bit;
    if (run_ends == 0) {
      // The run leaves the window; the next window starts after it.
      const int32_t k = RunEnd<Ops>(y, w + 64, end, v);
      if (!EmitRun(out, v, k - j)) return false;
      pos = w = k;
      return true;
    }
    const int32_t length = __builtin_ctzll(run_ends) + 1;
    if (out.pending != 0 && out.control_length + 2 <= kKernelControlCap) {
      // The common case, without branches on the run's length.
      const bool is_short = length <= 7;
      out.control[out.control_length] =
          static_cast<uint8_t>(is_short ? out.pending + 32 * length : out.pending);
      out.control[out.control_length + 1] = static_cast<uint8_t>(length);
      out.control_length += is_short ? 1 : 2;
      out.literals[out.literal_count++] = v;
      out.pending = 1;
    } else if (!EmitRun(out, v, length)) {
      return false;
    }
    pos = j + length;
  } while (starts != 0);
  StoreLiteralsAhead<Ops>(out, y, end, pos, pos);
  w += 64;
  return true;
}

// The masks of the window at w: equal has bit i set where y[w + i] ==
// y[w + i + 1], starts the first byte of each run (RunFirstBytes).
struct WindowMasks {
  uint64_t equal;
  uint64_t starts;
};

// Reads the window at w, which holds a run, and stores it ahead.
template <class Ops>
[[gnu::always_inline]] inline WindowMasks ReadWindow(const uint8_t* y, int32_t end,
                                                     const EncoderOutput& out, int32_t pos,
                                                     int32_t w) {
  const uint64_t equal = Ops::EqMask64(y + w, y + w + 1);
  const uint64_t equal_next = (equal >> 1) | (static_cast<uint64_t>(y[w + 64] == y[w + 65]) << 63);
  // After the loads: a store the compiler must assume may alias them
  // would otherwise sit between them.
  StoreLiteralsAhead<Ops>(out, y, end, pos, w);
  // starts is not 0, as the window holds three equal bytes in a row.
  return {equal, RunFirstBytes(equal, equal_next)};
}

// Counts y[pos..j) as literals, stored already, and moves pos to j.
// Returns false when the control stream overflows.
[[gnu::always_inline]] inline bool CountLiteralsUpTo(EncoderOutput& out, int32_t& pos, int32_t j) {
  if (j != pos) {
    out.literal_count += j - pos;
    if (!CountLiterals(out, j - pos)) return false;
    pos = j;
  }
  return true;
}

// Step three: the bytes the window loop left, one at a time. The windows
// before w held no run start past pos, and stored y[pos..w) in place
// already. Returns false when the control stream overflows.
template <class Ops>
[[gnu::always_inline]] inline bool CodeTail(const uint8_t* y, int32_t end, EncoderOutput& out,
                                            int32_t pos, int32_t w) {
  int32_t stored = w > pos ? w : pos;
  while (pos < end) {
    int32_t j = stored;
    while (j + 2 < end && !(y[j] == y[j + 1] && y[j + 1] == y[j + 2])) ++j;
    if (j + 2 >= end) j = end;
    std::memcpy(out.literals + out.literal_count + (stored - pos), y + stored, j - stored);
    out.literal_count += j - pos;
    if (!CountLiterals(out, j - pos)) return false;
    if (j == end) break;
    const int32_t k = RunEnd<Ops>(y, j + 3, end, y[j]);
    if (!EmitRun(out, y[j], k - j)) return false;
    pos = stored = k;
  }
  return true;
}

// The kernels' encoder: see EncodeKernel. The steps write through out,
// whose buffers the caller sizes as EncodeKernel says; the window loop's
// stores ahead stay inside them (see kWindowReach).
template <class Ops>
KernelEncodeResult EncodeWith(const uint8_t* content, int32_t n, uint8_t* control,
                              uint8_t* literals) {
  constexpr KernelEncodeResult kTooLarge{0, 0, true};
  EncoderOutput out{control, literals, 0, 0, 1};
  const uint8_t* y = content;
  const int32_t end = n > 0 ? n - 1 : 0;  // y's length
  int32_t pos = 0, w = 0;
  // The loop ends in SkipRunFreeWindows, at the first window too near the
  // end; this test only keeps its pointers inside the content. (Testing w
  // here as well cost a few instructions per long run.)
  while (end >= kWindowReach) {
    assert(out.literal_count <= pos && pos <= w && out.control_length <= kKernelControlCap);
    if (!SkipRunFreeWindows<Ops>(y, end, out, pos, w)) break;
    // Step two, one window, which holds a run: its literals up to the
    // first run, then its runs, all together where they fit. (The window
    // as one function of its own ran dense windows at half speed.)
    const WindowMasks window = ReadWindow<Ops>(y, end, out, pos, w);
    if (!CountLiteralsUpTo(out, pos, w + __builtin_ctzll(window.starts))) {
      return kTooLarge;
    }
    if (CodeRunsTogether<Ops>(y, end, window.equal, window.starts, out, pos, w)) {
      continue;
    }
    if (!CodeRunsOneByOne<Ops>(y, end, window.equal, window.starts, out, pos, w)) {
      return kTooLarge;
    }
  }
  if (!CodeTail<Ops>(y, end, out, pos, w)) return kTooLarge;
  // The closing byte and the final literal.
  if (out.control_length + 1 > kKernelControlCap) return kTooLarge;
  out.control[out.control_length++] = 31;
  out.literals[out.literal_count++] = n > 0 ? content[n - 1] : 0;
  return {out.control_length, out.literal_count, false};
}

}  // namespace
}  // namespace dunra::fast

#endif  // DUNRA_CODEC_RLE_FAST_ENCODER_H_
