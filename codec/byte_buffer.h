// An owning array of bytes that are not zeroed when it is made: the
// content, the literal stream or a file's bytes, written once before they
// are read. A std::vector would fill them first, which costs as much as
// decoding, and touch every page even when the writer then uses few.
#ifndef DUNRA_CODEC_BYTE_BUFFER_H_
#define DUNRA_CODEC_BYTE_BUFFER_H_

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace dunra {

class ByteBuffer {
 public:
  using value_type = uint8_t;
  using iterator = uint8_t*;
  using const_iterator = const uint8_t*;

  ByteBuffer() = default;

  // size bytes of indeterminate value: write them before reading them.
  static ByteBuffer Uninitialized(size_t size) {
    ByteBuffer buffer;
    if (size > 0) buffer.bytes_ = std::make_unique_for_overwrite<uint8_t[]>(size);
    buffer.size_ = size;
    return buffer;
  }

  // Moves only: a copy of up to 16 MiB should be written out, not implied.
  ByteBuffer(ByteBuffer&& other) noexcept : bytes_(std::move(other.bytes_)), size_(other.size_) {
    other.size_ = 0;
  }
  ByteBuffer& operator=(ByteBuffer&& other) noexcept {
    bytes_ = std::move(other.bytes_);
    size_ = other.size_;
    other.size_ = 0;
    return *this;
  }

  // Keeps the first size bytes; the storage stays as it is.
  void Truncate(size_t size) {
    assert(size <= size_);
    size_ = size;
  }

  uint8_t* data() { return bytes_.get(); }
  const uint8_t* data() const { return bytes_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint8_t* begin() { return data(); }
  uint8_t* end() { return data() + size_; }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + size_; }
  uint8_t& operator[](size_t i) { return bytes_[i]; }
  const uint8_t& operator[](size_t i) const { return bytes_[i]; }

  // The same bytes as any other byte sequence (a vector, a span).
  friend bool operator==(const ByteBuffer& a, std::span<const uint8_t> b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
  }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  size_t size_ = 0;
};

}  // namespace dunra

#endif  // DUNRA_CODEC_BYTE_BUFFER_H_
