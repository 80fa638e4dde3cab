// What a compressed file says of itself, read from its header and control
// stream alone: the literals are counted, never copied. Lets a lister show
// a file's sizes and stored extension without the cost of decoding it.
#ifndef DUNRA_CODEC_RLE_SUMMARY_H_
#define DUNRA_CODEC_RLE_SUMMARY_H_

#include <cstdint>
#include <span>

#include "codec/rle_format.h"

namespace dunra {

struct FileSummary {
  int32_t content_size = 0;
  ContentExt ext{};
};

// Follows the control stream of a whole compressed file as the decoder
// does, checking every count against the streams' bounds, and throws
// MalformedFile for exactly the files DecodeRunLength refuses.
FileSummary SummarizeFile(std::span<const uint8_t> file);

}  // namespace dunra

#endif  // DUNRA_CODEC_RLE_SUMMARY_H_
