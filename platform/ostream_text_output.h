// TextOutput onto a standard stream: for tests, which read back what was
// printed, and for a front end whose console is a stream.
#ifndef DUNRA_PLATFORM_OSTREAM_TEXT_OUTPUT_H_
#define DUNRA_PLATFORM_OSTREAM_TEXT_OUTPUT_H_

#include <ostream>

#include "platform/text_output.h"

namespace dunra {

class OstreamTextOutput : public TextOutput {
 public:
  explicit OstreamTextOutput(std::ostream& stream) : stream_(stream) {}

  bool Flush() override {
    stream_.flush();
    return static_cast<bool>(stream_);
  }

 protected:
  void Write(std::string_view text) override {
    stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

 private:
  std::ostream& stream_;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_OSTREAM_TEXT_OUTPUT_H_
