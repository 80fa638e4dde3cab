// Bit-mask arithmetic on one 64-byte window of content, shared by the
// vectorised encoder and decoder of every instruction-set level. Bit i
// stands for the window's byte i; equal has bit i set where byte i equals
// byte i + 1.
#ifndef DUNRA_CODEC_RLE_WINDOW_MASKS_H_
#define DUNRA_CODEC_RLE_WINDOW_MASKS_H_

#include <cstdint>

namespace dunra::fast {
namespace {

// The low count bits, count 0 to 64.
inline uint64_t LowBits(int32_t count) {
  return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
}

// The last byte of every stretch of three or more equal bytes that ends
// in the window: it differs from its successor, and equals the two before.
inline uint64_t RunLastBytes(uint64_t equal) {
  return ~equal & (equal << 1) & (equal << 2);
}

// The runs that start and end in one window.
struct WindowRuns {
  uint64_t starts;    // their first bytes
  uint64_t run_last;  // their last bytes
  int count;          // how many
  int first;          // the first one's first byte
  int end;            // one past the last one's last byte
};

// starts: the first byte of every run that starts in the window; a run
// that starts there but goes on past the window is left out.
inline WindowRuns FindWindowRuns(uint64_t equal, uint64_t starts) {
  WindowRuns r;
  r.run_last = RunLastBytes(equal);
  r.count = __builtin_popcountll(r.run_last);
  r.starts = r.count == __builtin_popcountll(starts)
                 ? starts
                 : starts & ~(uint64_t{1} << (63 - __builtin_clzll(starts)));
  r.first = __builtin_ctzll(starts);
  r.end = r.run_last == 0 ? 0 : 64 - __builtin_clzll(r.run_last);
  return r;
}

// The bytes from the first run's start to the last run's end that go to
// the literal stream: all but those that continue a run. Runs are
// disjoint, so (run_last << 1) - starts sets exactly their bytes, also
// modulo 2^64 when the last run ends on bit 63.
inline uint64_t LiteralBytes(const WindowRuns& r) {
  const uint64_t in_runs = (r.run_last << 1) - r.starts;
  return LowBits(r.end) & ~LowBits(r.first) & ~(in_runs & ~r.starts);
}

}  // namespace
}  // namespace dunra::fast

#endif  // DUNRA_CODEC_RLE_WINDOW_MASKS_H_
