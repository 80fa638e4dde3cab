#include "codec/rle_gather.h"

#include <algorithm>
#include <cstring>

#include "codec/rle_control_walk.h"
#include "codec/rle_header.h"

namespace dunra {
namespace {

// Literal stretches at least this long are written from the literal
// stream; shorter ones cost less to copy than a piece of their own.
constexpr int32_t kDirectStretch = 512;

// Turns the walk's literals and runs into stretches of literals (a start
// in the literal stream and a length, ended by a run or the content's
// end) and runs for the visitor.
template <class Visitor>
struct StretchSink {
  Visitor* visitor;
  const uint8_t* literals;
  int32_t content_size;
  size_t stretch_start = 0;
  size_t next = 0;  // literal cursor

  bool Literals(int32_t, const uint8_t* src, int32_t count) {
    next = static_cast<size_t>(src - literals) + static_cast<size_t>(count);
    return true;
  }
  bool Run(int32_t, uint8_t v, int32_t count) {
    if (count > 0) {
      visitor->Stretch(stretch_start, next - stretch_start);
      visitor->Run(v, count);
      stretch_start = next;
    }
    return true;
  }
  // The empty content's final literal is stored but is no content.
  bool Final(int32_t, uint8_t) {
    if (content_size > 0) visitor->Stretch(stretch_start, next + 1 - stretch_start);
    return true;
  }
};

// The decoder's walk, with its refusals (MalformedFile).
template <class Visitor>
void Walk(std::span<const uint8_t> control, std::span<const uint8_t> literals,
          int32_t n, Visitor& visitor) {
  if (const char* fault =
          WalkControl(control.data(), control.size(), literals.data(), literals.size(), n,
                      StretchSink<Visitor>{&visitor, literals.data(), n})) {
    throw MalformedFile(fault);
  }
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

// Makes the staged bytes and lists the pieces. The streams may be a
// mapped file that another program rewrites between the two walks: the
// staging area's end is kept whatever the second walk finds.
struct Filler {
  const uint8_t* literals;
  uint8_t* staging;
  size_t staging_size;
  std::vector<std::span<const uint8_t>>& pieces;
  size_t staged = 0;
  size_t staged_from = 0;  // start of the staging not yet listed

  void Reserve(size_t length) {
    if (length > staging_size - staged) throw MalformedFile("streams changed while read");
  }

  void CloseStaging() {
    if (staged > staged_from) pieces.emplace_back(staging + staged_from, staged - staged_from);
    staged_from = staged;
  }
  void Stretch(size_t start, size_t length) {
    if (length >= kDirectStretch) {
      CloseStaging();
      pieces.emplace_back(literals + start, length);
    } else if (length > 0) {
      Reserve(length);
      std::memcpy(staging + staged, literals + start, length);
      staged += length;
    }
  }
  void Run(uint8_t v, int32_t length) {
    Reserve(static_cast<size_t>(length));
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
  Filler filler{literals_.data(), staging, staging_size_, pieces};
  Walk(control_, literals_, content_size_, filler);
  filler.CloseStaging();
  return pieces;
}

}  // namespace dunra
