#include "platform/posix_text_output.h"

#include <unistd.h>

#include <cerrno>

namespace dunra {
namespace {

constexpr size_t kBufferSize = 8192;

}  // namespace

PosixTextOutput::PosixTextOutput(int fd, TextBuffering buffering)
    : fd_(fd), buffering_(buffering) {}

PosixTextOutput::~PosixTextOutput() { Flush(); }

void PosixTextOutput::Write(std::string_view text) {
  pending_.append(text);
  if (pending_.size() >= kBufferSize ||
      (buffering_ == TextBuffering::kLines && !text.empty() && text.back() == '\n')) {
    Flush();
  }
}

bool PosixTextOutput::Flush() {
  // After a failure the rest is dropped: a broken pipe does not heal, and
  // the failure has been reported by the Flush that met it.
  size_t done = 0;
  while (!failed_ && done < pending_.size()) {
    const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      failed_ = true;
      error_number_ = n < 0 ? errno : EIO;
    }
  }
  pending_.clear();
  if (failed_) errno = error_number_;
  return !failed_;
}

}  // namespace dunra
