/*
 * Runs the same control walk as the decoder, but with a sink that accepts every literal, run and
 * final step and stores nothing. Only the walk's bound checks can therefore refuse a file.
 * SplitFile and ParseHeader run first, and a fault reported by the walk becomes MalformedFile.
 */
#include "codec/rle_summary.h"

#include "codec/rle_control_walk.h"
#include "codec/rle_header.h"

namespace dunra {
namespace {

// The decoder's walk keeping only its cursors: nothing is stored.
struct CountSink {
  // Returning true every time means no step is refused here; only WalkControl's own checks decide.
  bool Literals(int32_t, const uint8_t*, int32_t) { return true; }
  bool Run(int32_t, uint8_t, int32_t) { return true; }
  bool Final(int32_t, uint8_t) { return true; }
};

}  // namespace

FileSummary SummarizeFile(std::span<const uint8_t> file) {
  const FileParts parts = SplitFile(file);
  const Header header = ParseHeader(parts.header_and_control);
  const std::span<const uint8_t> control = parts.header_and_control.subspan(kHeaderSize);
  if (const char* fault = WalkControl(control.data(), control.size(), parts.literals.data(),
                                      parts.literals.size(), header.content_size, CountSink{})) {
    throw MalformedFile(fault);
  }
  return {header.content_size, header.ext};
}

}  // namespace dunra
