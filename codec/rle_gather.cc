#include "codec/rle_gather.h"

#include <algorithm>
#include <cstring>

#include "codec/rle_header.h"

namespace dunra {
namespace {

// Literal stretches at least this long are written from the literal
// stream; shorter ones cost less to copy than a piece of their own.
constexpr int32_t kDirectStretch = 512;

// The decoder's walk, which hands each stretch of literals (a start in
// the literal stream and a length, ended by a run or the content's end)
// and each run to the visitor. Throws MalformedFile as the decoder does.
template <class Visitor>
void Walk(std::span<const uint8_t> control, std::span<const uint8_t> literals,
          int32_t n, Visitor& visitor) {
  const int32_t body = n - 1;
  size_t cc = 0;
  size_t lc = 0;
  size_t stretch_start = 0;
  int32_t count = 0;
  while (count < body) {
    if (cc >= control.size()) throw MalformedFile("control stream ends early");
    const uint8_t b = control[cc++];
    const int32_t literal_count = std::min<int32_t>(b & 31, body - count);
    if (static_cast<size_t>(literal_count) > literals.size() - lc) {
      throw MalformedFile("literal stream ends early");
    }
    lc += literal_count;
    count += literal_count;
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
    if (run > 1) {
      visitor.Stretch(stretch_start, lc - stretch_start);
      visitor.Run(literals[lc - 1], run - 1);
      stretch_start = lc;
    }
    count += run - 1;
  }
  if (lc >= literals.size()) throw MalformedFile("final literal missing");
  // The empty content's final literal is stored but is no content.
  if (n > 0) visitor.Stretch(stretch_start, lc + 1 - stretch_start);
}

// Counts the staged bytes and the pieces.
struct Planner {
  size_t staged = 0;
  size_t pieces = 1;

  void Stretch(size_t, size_t length) {
    if (length >= kDirectStretch) {
      pieces += 2;  // this one, and the staging after it
    } else {
      staged += length;
    }
  }
  void Run(uint8_t, int32_t length) { staged += static_cast<size_t>(length); }
};

// Makes the staged bytes and lists the pieces.
struct Filler {
  const uint8_t* literals;
  uint8_t* staging;
  std::vector<std::span<const uint8_t>>& pieces;
  size_t staged = 0;
  size_t staged_from = 0;  // start of the staging not yet listed

  void CloseStaging() {
    if (staged > staged_from) pieces.emplace_back(staging + staged_from, staged - staged_from);
    staged_from = staged;
  }
  void Stretch(size_t start, size_t length) {
    if (length >= kDirectStretch) {
      CloseStaging();
      pieces.emplace_back(literals + start, length);
    } else if (length > 0) {
      std::memcpy(staging + staged, literals + start, length);
      staged += length;
    }
  }
  void Run(uint8_t v, int32_t length) {
    std::memset(staging + staged, v, static_cast<size_t>(length));
    staged += static_cast<size_t>(length);
  }
};

}  // namespace

bool GatheredContent::Pays(std::span<const uint8_t> header_and_control,
                           std::span<const uint8_t> literals) {
  if (header_and_control.size() <= static_cast<size_t>(kHeaderSize)) return true;
  // Each control byte but a literals-only one ends a stretch (a long
  // run's length byte is counted too, which errs towards decoding).
  size_t breaks = 0;
  for (const uint8_t b : header_and_control.subspan(kHeaderSize)) breaks += b != kLiteralsOnly;
  return breaks * kDirectStretch < literals.size();
}

GatheredContent::GatheredContent(std::span<const uint8_t> header_and_control,
                                 std::span<const uint8_t> literals)
    : literals_(literals) {
  const Header header = ParseHeader(header_and_control);
  control_ = header_and_control.subspan(kHeaderSize);
  content_size_ = header.content_size;
  ext_ = header.ext;
  Planner planner;
  Walk(control_, literals_, content_size_, planner);
  staging_size_ = planner.staged;
  piece_count_ = planner.pieces;
}

std::vector<std::span<const uint8_t>> GatheredContent::Pieces(uint8_t* staging) const {
  std::vector<std::span<const uint8_t>> pieces;
  pieces.reserve(piece_count_);
  Filler filler{literals_.data(), staging, pieces};
  Walk(control_, literals_, content_size_, filler);
  filler.CloseStaging();
  return pieces;
}

}  // namespace dunra
