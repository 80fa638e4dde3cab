// TextOutput onto a descriptor the caller keeps open.
#ifndef DUNRA_PLATFORM_POSIX_TEXT_OUTPUT_H_
#define DUNRA_PLATFORM_POSIX_TEXT_OUTPUT_H_

#include <string>

#include "platform/text_output.h"

namespace dunra {

enum class TextBuffering {
  kUntilFlush,  // held until Flush (or the buffer fills)
  kLines,       // sent at each line's end: messages appear as they happen
};

class PosixTextOutput : public TextOutput {
 public:
  PosixTextOutput(int fd, TextBuffering buffering);
  // Sends what is left, unchecked: call Flush to know.
  ~PosixTextOutput() override;
  PosixTextOutput(const PosixTextOutput&) = delete;
  PosixTextOutput& operator=(const PosixTextOutput&) = delete;

  bool Flush() override;

 protected:
  void Write(std::string_view text) override;

 private:
  int fd_;
  TextBuffering buffering_;
  std::string pending_;
  bool failed_ = false;
  int error_number_ = 0;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_POSIX_TEXT_OUTPUT_H_
