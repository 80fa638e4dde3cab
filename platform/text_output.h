// Text a program prints (help, listings, messages), without the stream
// library: its set-up alone costs a command-line run more than a small
// file's whole work.
#ifndef DUNRA_PLATFORM_TEXT_OUTPUT_H_
#define DUNRA_PLATFORM_TEXT_OUTPUT_H_

#include <string_view>

namespace dunra {

class TextOutput {
 public:
  virtual ~TextOutput() = default;

  TextOutput& operator<<(std::string_view text) {
    Write(text);
    return *this;
  }
  TextOutput& operator<<(char c) {
    Write({&c, 1});
    return *this;
  }

  // Sends whatever is held back. False once any write has failed, with
  // errno set where the failure had one.
  virtual bool Flush() = 0;

 protected:
  virtual void Write(std::string_view text) = 0;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_TEXT_OUTPUT_H_
