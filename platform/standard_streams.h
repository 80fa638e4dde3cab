// A program's standard input and output, for a command line that reads
// or writes a stream in place of a file.
#ifndef DUNRA_PLATFORM_STANDARD_STREAMS_H_
#define DUNRA_PLATFORM_STANDARD_STREAMS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace dunra {

class StandardStreams {
 public:
  virtual ~StandardStreams() = default;
  // Reads standard input to its end; more than max_size bytes is an
  // EFBIG FileError. Input redirected from a regular file brings that
  // file's permission bits. name is used in errors.
  virtual FileContent ReadInput(const std::string& name, int64_t max_size) = 0;
  // Standard output as a file whose Close neither closes it nor is
  // needed.
  virtual std::unique_ptr<WritableFile> Output(const std::string& name) = 0;
  // The regular file standard output is redirected to; none for a pipe,
  // a terminal or a device.
  virtual std::optional<FileIdentity> OutputIdentity() = 0;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_STANDARD_STREAMS_H_
