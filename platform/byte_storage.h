// Storage for the bytes of a whole file: never zero-filled, its pages
// made ready in one go rather than faulted in one by one as they are
// first written, and kept for the next use when large enough.
#ifndef DUNRA_PLATFORM_BYTE_STORAGE_H_
#define DUNRA_PLATFORM_BYTE_STORAGE_H_

#include <cstddef>
#include <cstdint>
#include <memory>

namespace dunra {

class ByteStorage {
 public:
  // count bytes of indeterminate value until written; keeps the storage
  // when it is large enough. The pages of the first ready bytes (all
  // when not given) are made ready now, the rest come as they are first
  // written.
  uint8_t* Reserve(size_t count);
  uint8_t* Reserve(size_t count, size_t ready);
  void Release();

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  size_t capacity_ = 0;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_BYTE_STORAGE_H_
