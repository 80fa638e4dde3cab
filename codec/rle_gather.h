// A compressed file's content as pieces to be written in order, without
// decoding it into a buffer of its own: long stretches of literals are
// spans of the literal stream itself, and only runs and short stretches
// are made, in a staging area. Content that is mostly literals then costs
// no copy on the way to a file. The streams are walked as the decoder
// walks them, refusal for refusal.
#ifndef DUNRA_CODEC_RLE_GATHER_H_
#define DUNRA_CODEC_RLE_GATHER_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "codec/rle_format.h"

namespace dunra {

class GatheredContent {
 public:
  // Whether gathering is likely to save work over decoding: not when
  // runs break the literals into short stretches. A guess from the
  // control stream alone, which it does not check.
  static bool Pays(std::span<const uint8_t> header_and_control, std::span<const uint8_t> literals);

  // Reads the header. Throws MalformedFile. The streams must outlive the
  // pieces.
  GatheredContent(std::span<const uint8_t> header_and_control, std::span<const uint8_t> literals);

  int32_t content_size() const { return content_size_; }
  const ContentExt& ext() const { return ext_; }

  // Walks the streams as the decoder does, refusal for refusal
  // (MalformedFile), makes the runs and short stretches in staging and
  // returns every piece, in order; together they are the content. Staging
  // has room for content_size() bytes, of which only those staged are
  // written: pages of it never touched cost nothing.
  std::vector<std::span<const uint8_t>> Pieces(uint8_t* staging) const;

 private:
  std::span<const uint8_t> control_;
  std::span<const uint8_t> literals_;
  int32_t content_size_ = 0;
  ContentExt ext_{};
};

}  // namespace dunra

#endif  // DUNRA_CODEC_RLE_GATHER_H_
