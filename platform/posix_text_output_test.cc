/*
 * Drives PosixTextOutput against a non-blocking pipe and against /dev/full. Line buffering sends
 * at each newline, until-flush buffering holds text until Flush, text larger than the 8192-byte
 * buffer arrives whole and in order, and a failed write reports its errno and keeps failing.
 */
#include "platform/posix_text_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace dunra {
namespace {

// What the pipe holds now, without waiting for more.
std::string Drain(int fd) {
  std::string got;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<size_t>(n));
  return got;
}

class PipeTest : public ::testing::Test {
 protected:
  // O_NONBLOCK lets Drain return as soon as the pipe is empty instead of waiting for more.
  void SetUp() override { ASSERT_EQ(::pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0); }
  void TearDown() override {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int fds_[2];
};

TEST_F(PipeTest, MessagesGoOutAtEachLineEndAndOtherTextOnFlush) {
  PosixTextOutput err(fds_[1], TextBuffering::kLines);
  err << "dun: " << std::string("a.txt") << ": gone";
  EXPECT_EQ(Drain(fds_[0]), "");
  err << '\n';
  EXPECT_EQ(Drain(fds_[0]), "dun: a.txt: gone\n");

  PosixTextOutput out(fds_[1], TextBuffering::kUntilFlush);
  out << "row 1\n"
      << "row 2\n";
  EXPECT_EQ(Drain(fds_[0]), "");
  EXPECT_TRUE(out.Flush());
  EXPECT_EQ(Drain(fds_[0]), "row 1\nrow 2\n");

  // More than a buffer's worth goes out whole and in order.
  const std::string long_text(20000, 'x');
  PosixTextOutput big(fds_[1], TextBuffering::kUntilFlush);
  // Each piece (9000, then 11000 bytes) reaches the 8192-byte limit alone, so each is written as
  // it arrives.
  big << long_text.substr(0, 9000) << long_text.substr(9000);
  ASSERT_TRUE(big.Flush());
  std::string got;
  while (got.size() < long_text.size()) got += Drain(fds_[0]);
  EXPECT_EQ(got, long_text);
}

TEST(PosixTextOutputTest, AFailedWriteIsReportedWithItsReasonAndStays) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  PosixTextOutput out(full, TextBuffering::kUntilFlush);
  out << "usage\n";
  errno = 0;
  EXPECT_FALSE(out.Flush());
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_FALSE(out.Flush());  // nothing pending, still failed
  ::close(full);
}

}  // namespace
}  // namespace dunra
