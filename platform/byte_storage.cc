#include "platform/byte_storage.h"

#include <algorithm>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace dunra {
namespace {

// Each fresh page faults in as it is first written, a trap into the
// system apiece; asking for them all at once, in huge pages where the
// system has them, costs a fraction of that.
void PrepareForWriting(uint8_t* data, size_t count) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  constexpr uintptr_t kPage = 4096;
  if (count < 16 * kPage) return;
  const uintptr_t start = (reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + count) & ~(kPage - 1);
  void* const pages = reinterpret_cast<void*>(start);
  // Advice an older system does not know is refused: the pages then
  // fault in as before.
  ::madvise(pages, end - start, MADV_HUGEPAGE);
  ::madvise(pages, end - start, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)count;
#endif
}

}  // namespace

uint8_t* ByteStorage::Reserve(size_t count) { return Reserve(count, count); }

uint8_t* ByteStorage::Reserve(size_t count, size_t ready) {
  if (bytes_ == nullptr || capacity_ < count) {
    // Released first: the old storage and the new are never held at once.
    Release();
    bytes_ = std::make_unique_for_overwrite<uint8_t[]>(count == 0 ? 1 : count);
    capacity_ = count;
    PrepareForWriting(bytes_.get(), std::min(ready, count));
  }
  return bytes_.get();
}

void ByteStorage::Release() {
  bytes_.reset();
  capacity_ = 0;
}

}  // namespace dunra
