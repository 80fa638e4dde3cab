#include "codec/rle_summary.h"

#include <algorithm>

#include "codec/rle_header.h"

namespace dunra {

// The decoder's walk with its refusals in the same order, keeping only
// the cursors: the content count and how many literals have been used.
FileSummary SummarizeFile(std::span<const uint8_t> file) {
  const FileParts parts = SplitFile(file);
  const Header header = ParseHeader(parts.header_and_control);
  const std::span<const uint8_t> control =
      parts.header_and_control.subspan(kHeaderSize);
  const size_t literal_count = parts.literals.size();
  const int32_t body = header.content_size - 1;  // bytes before the final literal

  size_t cc = 0;  // control cursor
  size_t lc = 0;  // literals used
  int32_t count = 0;
  while (count < body) {
    if (cc >= control.size()) throw MalformedFile("control stream ends early");
    const uint8_t b = control[cc++];
    const int32_t copied = std::min<int32_t>(b & 31, body - count);
    if (static_cast<size_t>(copied) > literal_count - lc) {
      throw MalformedFile("literal stream ends early");
    }
    lc += copied;
    count += copied;
    if (b == kLiteralsOnly) continue;

    int32_t run;
    if (b >= 32) {
      run = b >> 5;
    } else {
      if (cc >= control.size()) throw MalformedFile("run-length byte missing");
      run = control[cc++];
    }
    if (run == 0) throw MalformedFile("run length of zero");
    if (lc == 0) throw MalformedFile("run before any literal");
    if (run - 1 > body - count) throw MalformedFile("run passes the content's end");
    count += run - 1;
  }
  if (lc >= literal_count) throw MalformedFile("final literal missing");
  return {header.content_size, header.ext};
}

}  // namespace dunra
