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

// The decoder's walk, with its refusals (MalformedFile). Literals-only
// bytes in a row are taken at once where Step would take them one by one
// without a check that could fail: content and literal stream have room.
template <class Visitor>
void Walk(std::span<const uint8_t> control, std::span<const uint8_t> literals, int32_t n,
          Visitor& visitor) {
  ControlWalk<StretchSink<Visitor>> walk{control.data(),  control.size(),
                                         literals.data(), literals.size(),
                                         n - 1,           {&visitor, literals.data(), n}};
  while (walk.count < walk.body) {
    const size_t room =
        std::min(static_cast<size_t>(walk.body - walk.count), walk.literal_count - walk.lc) /
        kLiteralsOnly;
    size_t k = 0;
    while (k < room && walk.cc + k < walk.control_length &&
           walk.control[walk.cc + k] == kLiteralsOnly) {
      ++k;
    }
    if (k > 0) {
      const auto bytes = static_cast<int32_t>(k * kLiteralsOnly);
      walk.sink.Literals(walk.count, walk.literals + walk.lc, bytes);
      walk.cc += k;
      walk.lc += static_cast<size_t>(bytes);
      walk.count += bytes;
    } else if (const char* fault = walk.Step()) {
      throw MalformedFile(fault);
    }
  }
  if (const char* fault = walk.Finish()) throw MalformedFile(fault);
}

// Makes the staged bytes and lists the pieces. Staged bytes never
// outnumber the content bytes the walk has made, which it keeps within
// the content's size.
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
  const size_t most_breaks = literals.size() / kDirectStretch;
  const std::span<const uint8_t> control = header_and_control.subspan(kHeaderSize);
  size_t breaks = 0;
  // In blocks, each counted without a branch, so that the count can stop
  // early for run-heavy content.
  constexpr size_t kBlock = 256;
  for (size_t at = 0; at < control.size(); at += kBlock) {
    const size_t end = std::min(control.size(), at + kBlock);
    uint32_t in_block = 0;
    for (size_t i = at; i < end; ++i) in_block += control[i] != kLiteralsOnly;
    breaks += in_block;
    if (breaks > most_breaks) return false;
  }
  return true;
}

GatheredContent::GatheredContent(std::span<const uint8_t> header_and_control,
                                 std::span<const uint8_t> literals)
    : literals_(literals) {
  const Header header = ParseHeader(header_and_control);
  control_ = header_and_control.subspan(kHeaderSize);
  content_size_ = header.content_size;
  ext_ = header.ext;
}

std::vector<std::span<const uint8_t>> GatheredContent::Pieces(uint8_t* staging) const {
  std::vector<std::span<const uint8_t>> pieces;
  Filler filler{literals_.data(), staging, pieces};
  Walk(control_, literals_, content_size_, filler);
  filler.CloseStaging();
  return pieces;
}

}  // namespace dunra
