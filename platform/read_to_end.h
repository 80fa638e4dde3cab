// Reading a stream, or a file whose length is not known in advance, to
// its end: what every platform's file system and standard input share.
#ifndef DUNRA_PLATFORM_READ_TO_END_H_
#define DUNRA_PLATFORM_READ_TO_END_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/file_system.h"

namespace dunra {

// The EFBIG FileError of something longer than max_size bytes.
[[noreturn]] void ThrowTooLarge(const std::string& name, int64_t max_size);

// Fills file with what fill reads; fill(data, count) reads up to count
// bytes into data and returns how many, fewer only at the end. More than
// max_size bytes is ThrowTooLarge.
void ReadToEnd(const std::function<size_t(uint8_t* data, size_t count)>& fill,
               const std::string& name, int64_t max_size, FileContent& file);

}  // namespace dunra

#endif  // DUNRA_PLATFORM_READ_TO_END_H_
