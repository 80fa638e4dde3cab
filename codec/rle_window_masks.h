// Bit-mask arithmetic on one 64-byte window of content, written once for
// the vectorised encoder and decoder of every instruction-set level. Bit i
// of a mask stands for the window's byte i; `equal` has bit i set where
// byte i equals byte i + 1. Everything is forced inline: these sit in the
// kernels' hot loops, and each kernel file is compiled for its own
// instruction set, hence the internal linkage.
#ifndef DUNRA_CODEC_RLE_WINDOW_MASKS_H_
#define DUNRA_CODEC_RLE_WINDOW_MASKS_H_

#include <cstdint>

namespace dunra::fast {
namespace {

// The low count bits, count 0 to 64.
[[gnu::always_inline]] constexpr uint64_t LowBits(int32_t count) {
  return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
}

// The first byte of every stretch of three or more equal bytes: it equals
// the next two and differs from the one before. equal_next is equal
// shifted down by one, with bit 63 telling whether bytes 64 and 65 are
// equal. Bit 0 takes the byte before the window as different.
[[gnu::always_inline]] constexpr uint64_t RunFirstBytes(uint64_t equal, uint64_t equal_next) {
  return equal & equal_next & ~(equal << 1);
}

// The last byte of every stretch of three or more equal bytes that ends in
// the window: it differs from its successor and equals the two before.
[[gnu::always_inline]] constexpr uint64_t RunLastBytes(uint64_t equal) {
  return ~equal & (equal << 1) & (equal << 2);
}

// starts without the last run's first byte when that run goes on past the
// window, which is when there are more starts than ends (runs, the number
// of bits of RunLastBytes, which sees no run that starts before the
// window). starts is not 0.
[[gnu::always_inline]] constexpr uint64_t StartsOfEndingRuns(uint64_t starts, int runs) {
  if (runs != __builtin_popcountll(starts)) {
    starts &= ~(uint64_t{1} << (63 - __builtin_clzll(starts)));
  }
  return starts;
}

// One past the last run's last byte, 1 to 64. run_last is not 0.
[[gnu::always_inline]] constexpr int RunsEnd(uint64_t run_last) {
  return 64 - __builtin_clzll(run_last);
}

// The window's bytes from first (the first run's first byte) up to end
// (RunsEnd) that go to the literal stream: all but those that continue a
// run. starts and run_last are those of the same runs, which are disjoint,
// so (run_last << 1) - starts sets exactly their bytes, also modulo 2^64
// when the last run ends on bit 63.
[[gnu::always_inline]] constexpr uint64_t LiteralBytes(uint64_t starts, uint64_t run_last,
                                                       int first, int end) {
  const uint64_t in_runs = (run_last << 1) - starts;
  const uint64_t span =
      (end == 64 ? ~uint64_t{0} : (uint64_t{1} << end) - 1) & ~((uint64_t{1} << first) - 1);
  return span & ~(in_runs & ~starts);
}

// Bytes 2-4 equal, and bytes 60-63 equal to those after the window: the
// window codes the first run, of which only byte 2 is a literal, and
// leaves the second to the caller.
static_assert(RunFirstBytes(0b1100 | uint64_t{0xF} << 60,
                            0b110 | uint64_t{0xF} << 59 | uint64_t{1} << 63) ==
              (0b100 | uint64_t{1} << 60));
static_assert(RunLastBytes(0b1100 | uint64_t{0xF} << 60) == 0b10000);
static_assert(StartsOfEndingRuns(0b100 | uint64_t{1} << 60, 1) == 0b100);
static_assert(LiteralBytes(0b100, 0b10000, 2, RunsEnd(0b10000)) == 0b100);
// Bytes 0-3 and 60-63 equal, byte 64 not: the last run ends on bit 63.
static_assert(LiteralBytes(1 | uint64_t{1} << 60, 0b1000 | uint64_t{1} << 63, 0, 64) ==
              ~(0b1110 | uint64_t{0b111} << 61));

}  // namespace
}  // namespace dunra::fast

#endif  // DUNRA_CODEC_RLE_WINDOW_MASKS_H_
