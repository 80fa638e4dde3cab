#include "platform/read_to_end.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace dunra {

void ThrowTooLarge(const std::string& name, int64_t max_size) {
  throw FileError(name, EFBIG, "larger than " + std::to_string(max_size) + " bytes");
}

void ReadToEnd(const std::function<size_t(uint8_t* data, size_t count)>& fill,
               const std::string& name, int64_t max_size, FileContent& file) {
  // Room for one byte past the limit, to tell "at the limit" from
  // "beyond it".
  const size_t limit = static_cast<size_t>(max_size) + 1;
  size_t room = std::min<size_t>(limit, 65536);
  ByteStorage storage;
  uint8_t* data = storage.Reserve(room);
  size_t size = 0;
  for (;;) {
    size += fill(data + size, room - size);
    if (size < room) break;  // the end came before the limit
    if (size >= limit) ThrowTooLarge(name, max_size);
    room = std::min(limit, room * 2);
    ByteStorage grown;
    std::memcpy(grown.Reserve(room), data, size);
    storage = std::move(grown);
    data = storage.Reserve(room);
  }
  file.storage = std::move(storage);
  file.bytes = {data, size};
}

}  // namespace dunra
