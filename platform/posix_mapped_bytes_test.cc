// Mapped sources that another program cuts short while they are in use.
#include "platform/posix_mapped_bytes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "platform/testing/fault_injecting_file_system.h"
#include "platform/posix_file_system.h"
#include "platform/testing/temp_folder_test_util.h"

namespace dunra {
namespace {

constexpr size_t kSize = 256 * 1024;

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  std::iota(bytes.begin(), bytes.end(), uint8_t{1});
  return bytes;
}

class MappedBytesTest : public ::testing::Test {
 protected:
  TempFolder dir_;
  PosixFileSystem fs_;
};

TEST_F(MappedBytesTest, ALargeFileIsMappedASmallOneRead) {
  dir_.Write("large", Pattern(kSize));
  dir_.Write("small", Pattern(100));
  FileContent file;
  fs_.MapFileInto(dir_ / "large", kSize, file);
  ASSERT_NE(file.mapped, nullptr);
  EXPECT_TRUE(StillWhole(file));
  EXPECT_EQ(std::vector<uint8_t>(file.bytes.begin(), file.bytes.end()), Pattern(kSize));
  ASSERT_TRUE(file.identity.has_value());
  // The same content reused for a small file: read, and no mapping left.
  fs_.MapFileInto(dir_ / "small", kSize, file);
  EXPECT_EQ(file.mapped, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(file.bytes.begin(), file.bytes.end()), Pattern(100));
}

// A wrapper that left MapFileInto to a default read everything a test
// opened through it (the window's wrapper: app/trashing_file_system_test).
TEST_F(MappedBytesTest, WrappersMapWhatTheRealFileSystemMaps) {
  dir_.Write("large", Pattern(kSize));
  FaultInjectingFileSystem faulty(fs_);
  {
    FileContent file;
    faulty.MapFileInto(dir_ / "large", kSize, file);
    EXPECT_NE(file.mapped, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(file.bytes.begin(), file.bytes.end()), Pattern(kSize));
  }
  // Mapping is a read to the fault injector: its faults and actions apply.
  bool ran = false;
  faulty.AfterNextRead([&] { ran = true; });
  FileContent file;
  faulty.MapFileInto(dir_ / "large", kSize, file);
  EXPECT_TRUE(ran);
  faulty.FailAt(FaultStep::kRead);
  EXPECT_THROW(faulty.MapFileInto(dir_ / "large", kSize, file), FileError);
}

TEST_F(MappedBytesTest, AFileCutShortReadsAsZerosAndIsNoLongerWhole) {
  dir_.Write("source", Pattern(kSize));
  FileContent file;
  fs_.MapFileInto(dir_ / "source", kSize, file);
  ASSERT_NE(file.mapped, nullptr);
  ASSERT_EQ(::truncate((dir_ / "source").c_str(), 10'000), 0);
  // Every page touched, the lost ones included: no SIGBUS.
  size_t nonzero_after_cut = 0;
  for (size_t i = 16 * 1024; i < kSize; ++i) nonzero_after_cut += file.bytes[i] != 0;
  EXPECT_EQ(nonzero_after_cut, 0u);
  EXPECT_FALSE(StillWhole(file));

  // Cut without a page being touched: the length tells.
  dir_.Write("other", Pattern(kSize));
  FileContent other;
  fs_.MapFileInto(dir_ / "other", kSize, other);
  ASSERT_NE(other.mapped, nullptr);
  ASSERT_EQ(::truncate((dir_ / "other").c_str(), kSize - 1), 0);
  EXPECT_FALSE(StillWhole(other));
}

// Written in place, its length kept: the mapped bytes show the new
// content, so the stamp tells.
TEST_F(MappedBytesTest, AFileWrittenInPlaceIsNoLongerWhole) {
  dir_.Write("source", Pattern(kSize));
  FileContent file;
  fs_.MapFileInto(dir_ / "source", kSize, file);
  ASSERT_NE(file.mapped, nullptr);
  const int fd = ::open((dir_ / "source").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, "x", 1, kSize / 2), 1);
  struct stat st;
  ASSERT_EQ(::fstat(fd, &st), 0);
  // Later whatever the clock's resolution.
  const timespec times[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec + 1, st.st_mtim.tv_nsec}};
  ASSERT_EQ(::futimens(fd, times), 0);
  ::close(fd);
  EXPECT_FALSE(StillWhole(file));
}

// Only the guarded mappings are mended: any other bus error still ends
// the program as it would have.
TEST_F(MappedBytesTest, OtherBusErrorsStillEndTheProgram) {
  dir_.Write("guarded", Pattern(kSize));
  dir_.Write("bare", Pattern(kSize));
  FileContent file;
  fs_.MapFileInto(dir_ / "guarded", kSize, file);
  ASSERT_NE(file.mapped, nullptr);
  const int fd = ::open((dir_ / "bare").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  void* bare = ::mmap(nullptr, kSize, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  ASSERT_NE(bare, MAP_FAILED);
  ASSERT_EQ(::truncate((dir_ / "bare").c_str(), 0), 0);
  EXPECT_DEATH((void)static_cast<volatile uint8_t*>(bare)[kSize - 1], "");
  ::munmap(bare, kSize);
}

}  // namespace
}  // namespace dunra
