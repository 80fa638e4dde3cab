/*
 * Tests PosixFileSystem and PosixStandardStreams against the real kernel inside a temporary
 * folder. The shared contract suite runs twice: once as the file system is by default, and once
 * kept off the exchange of names so that the hard-link path runs. The remaining tests cover
 * POSIX-only behaviour: limits judged before reading, refusal of things that are not regular
 * files, files changed mid-read, lookups that do not follow the last link, temporary files and
 * their cleanup after signals, and stream reads bounded by a limit.
 */
#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <thread>

#include "platform/testing/file_system_contract_test.h"
#include "platform/posix_file_stamp.h"
#include "platform/testing/temp_folder_test_util.h"

namespace dunra {
namespace file_system_testing {
// Runs every contract test on a default PosixFileSystem, so the exchange is used where the file
// system supports it.
INSTANTIATE_TYPED_TEST_SUITE_P(Posix, FileSystemContractTest, PosixFileSystem);

// As on a file system that cannot exchange two names (many NFS and FUSE
// mounts): the older file is kept through a hard link instead.
class PosixFileSystemWithoutExchange : public PosixFileSystem {
 public:
  // Unnamed temporary files stay on, but Exchange::kNever makes ReplaceKeepingOld go through
  // ReplaceThroughLink.
  PosixFileSystemWithoutExchange() : PosixFileSystem(TempFiles::kUnnamedFirst, Exchange::kNever) {}
};
INSTANTIATE_TYPED_TEST_SUITE_P(PosixWithoutExchange, FileSystemContractTest,
                               PosixFileSystemWithoutExchange);
}  // namespace file_system_testing

namespace {

using file_system_testing::Bytes;
using file_system_testing::ErrorOf;

class PosixFileSystemTest : public ::testing::Test {
 protected:
  // Declared before fs_, so the folder is built first and outlives the file system when the
  // fixture is torn down.
  TempFolder dir_;
  PosixFileSystem fs_;
};

TEST_F(PosixFileSystemTest, RefusesAHugeFileFromItsLengthAlone) {
  // A sparse file of 64 GiB: reading it would take minutes and more
  // memory than there is, so a quick refusal shows nothing was read.
  const std::string path = dir_ / "huge";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  // int64_t{64} << 30 is 68,719,476,736 bytes; ftruncate only sets the length, so on file systems
  // with holes nothing is written.
  const bool sized = ::ftruncate(fd, int64_t{64} << 30) == 0;
  ::close(fd);
  if (!sized) GTEST_SKIP() << "the temporary folder holds no sparse files";
  try {
    // 16'777'215 is 2^24 - 1, and the expected message quotes it unchanged.
    fs_.ReadFile(path, 16'777'215);
    FAIL() << "read a file beyond the limit";
  } catch (const FileError& e) {
    EXPECT_EQ(e.error_number(), EFBIG);
    EXPECT_EQ(e.path(), path);
    EXPECT_STREQ(e.what(), "larger than 16777215 bytes");
  }
}

TEST_F(PosixFileSystemTest, RefusesWhatIsNoRegularFileWithoutBlocking) {
  ASSERT_EQ(::mkdir((dir_ / "folder").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0644), 0);
  struct Case {
    std::string path;
    int error_number;
  };
  // The last case goes through a folder that does not exist, which gives ENOENT as well.
  const Case cases[] = {
      {dir_ / "missing", ENOENT},   {dir_ / "folder", EISDIR},
      {dir_ / "fifo", EINVAL},  // a blocking open would wait for a writer
      {"/dev/null", EINVAL},    // a character device
      {dir_ / "missing/x", ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ErrorOf([&] { fs_.ReadFile(c.path, 1 << 20); }), c.error_number);
  }
}

TEST_F(PosixFileSystemTest, ReadsAFileWhoseLengthIsNotKnownInAdvance) {
  // System files report a length of 0 and yet have content.
  const std::vector<uint8_t> status = fs_.ReadFile("/proc/self/status", 1 << 20);
  EXPECT_EQ(std::string(status.begin(), status.begin() + 5), "Name:");
  // The status text is longer than 10 bytes, so EFBIG shows that the limit is also applied to the
  // bytes actually read.
  EXPECT_EQ(ErrorOf([&] { fs_.ReadFile("/proc/self/status", 10); }), EFBIG);
}

TEST_F(PosixFileSystemTest, TellsWhatWasReadFromTheOpenFile) {
  dir_.Write("private", "x");
  ASSERT_EQ(::chmod((dir_ / "private").c_str(), 0600), 0);
  // The second name shares the inode, so LookUp on it must report the same identity as the read.
  ASSERT_EQ(::link((dir_ / "private").c_str(), (dir_ / "hard").c_str()), 0);
  // UTIME_OMIT leaves the access time alone, and the modification time becomes 1e9 s plus 5 ns, so
  // both fields of FileTime are compared.
  const timespec times[2] = {{0, UTIME_OMIT}, {1'000'000'000, 5}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ / "private").c_str(), times, 0), 0);
  const FileContent file = fs_.ReadFileContent(dir_ / "private", 10);
  ASSERT_TRUE(file.access.has_value());
  EXPECT_EQ(file.access->permissions, 0600u);
  EXPECT_EQ(file.access->owner, ::geteuid());
  EXPECT_EQ(file.access->group, ::getegid());
  EXPECT_EQ(file.modified, (FileTime{1'000'000'000, 5}));
  ASSERT_TRUE(file.identity.has_value());
  EXPECT_EQ(fs_.LookUp(dir_ / "hard").identity, file.identity);
}

// A file another program changes while it is read is refused, never
// read torn: its length or its stamp moved since it was opened.
TEST_F(PosixFileSystemTest, AFileChangedWhileReadIsRefused) {
  struct Case {
    const char* change;
    // Gets the writer descriptor and the stat taken before the change, so a case can set a time
    // that is sure to be later.
    std::function<void(int fd, const struct stat& before)> make;
  };
  const Case cases[] = {
      {"none", [](int, const struct stat&) {}},
      {"grown", [](int fd, const struct stat&) { ASSERT_EQ(::pwrite(fd, "!", 1, 7), 1); }},
      {"rewritten in place",
       [](int fd, const struct stat& before) {
         // Same length as before, so only the stamp can reveal this change.
         ASSERT_EQ(::pwrite(fd, "CONTENT", 7, 0), 7);
         // Later than before, whatever the clock's resolution.
         const timespec times[2] = {{0, UTIME_OMIT},
                                    {before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec}};
         ASSERT_EQ(::futimens(fd, times), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    dir_.Write("f.txt", "content");
    const int reader = ::open((dir_ / "f.txt").c_str(), O_RDONLY | O_CLOEXEC);
    const int writer = ::open((dir_ / "f.txt").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_GE(writer, 0);
    struct stat before;
    ASSERT_EQ(::fstat(reader, &before), 0);
    c.make(writer, before);
    ::close(writer);
    // More room than the opened size plus one byte (8) that ReadUnchanged needs.
    uint8_t data[32];
    std::string error;
    try {
      // Called directly with the stamp from before the change, as if the writer had acted between
      // open and read.
      ReadUnchanged(reader, "f.txt", StampOf(before), data);
    } catch (const FileError& e) {
      error = e.what();
      EXPECT_EQ(e.error_number(), EIO);
    }
    ::close(reader);
    EXPECT_EQ(error, c.change == std::string("none") ? "" : "file changed while being read");
  }
}

TEST_F(PosixFileSystemTest, LooksUpANameWithoutFollowingIt) {
  dir_.Write("file", "x");
  ASSERT_EQ(::symlink("file", (dir_ / "link").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", (dir_ / "dangling").c_str()), 0);
  ASSERT_EQ(::symlink(".", (dir_ / "here").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0644), 0);
  const FileEntry file = fs_.LookUp(dir_ / "file");
  EXPECT_EQ(file.kind, FileEntry::Kind::kRegular);
  ASSERT_TRUE(file.identity.has_value());
  EXPECT_EQ(fs_.LookUp(dir_ / "link").kind, FileEntry::Kind::kSymlink);
  EXPECT_EQ(fs_.LookUp(dir_ / "link").identity, file.identity);
  // "here" is a link in a middle component and is followed; only the last component is left
  // unfollowed.
  EXPECT_EQ(fs_.LookUp(dir_ / "here/file").identity, file.identity);
  EXPECT_EQ(fs_.LookUp(dir_ / "dangling").kind, FileEntry::Kind::kSymlink);
  // The link itself is found, yet no identity is given because its target is missing.
  EXPECT_FALSE(fs_.LookUp(dir_ / "dangling").identity.has_value());
  EXPECT_EQ(fs_.LookUp(dir_ / "fifo").kind, FileEntry::Kind::kOther);
  EXPECT_EQ(fs_.LookUp("/dev/null").kind, FileEntry::Kind::kOther);
  EXPECT_EQ(fs_.LookUp(dir_ / "missing").kind, FileEntry::Kind::kNone);
  // A regular file used as a folder reads as kNone rather than raising.
  EXPECT_EQ(fs_.LookUp(dir_ / "file/x").kind, FileEntry::Kind::kNone);
}

TEST_F(PosixFileSystemTest, RefusesAFileWithoutReadPermission) {
  // Permission bits do not stop root, so the expected EACCES could not occur.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  dir_.Write("secret", "x");
  ASSERT_EQ(::chmod((dir_ / "secret").c_str(), 0), 0);
  EXPECT_EQ(ErrorOf([&] { fs_.ReadFile(dir_ / "secret", 10); }), EACCES);
}

TEST_F(PosixFileSystemTest, TempFilesAreNewUniqueAndTakeTheUsualMode) {
  for (const TempFiles kind : {TempFiles::kUnnamedFirst, TempFiles::kNamedOnly}) {
    SCOPED_TRACE(kind == TempFiles::kNamedOnly ? "named" : "unnamed");
    PosixFileSystem fs(kind);
    // With mask 022 the expected mode is 0666 & ~022 = 0644; the mask is process-wide, so it is
    // restored as soon as both files exist.
    const mode_t old_mask = ::umask(022);
    auto a = fs.NewTempFile(dir_.path());
    auto b = fs.NewTempFile(dir_.path());
    ::umask(old_mask);
    a->Append(Bytes("head"));
    // An empty piece must add nothing, which is why the content read back is exactly "headtail".
    a->Append(Bytes(""));
    a->Append(Bytes("tail"));
    a->Sync();
    a->Close();
    b->Close();
    EXPECT_NE(a->path(), b->path());
    // rfind with position 0 checks that the path begins with the folder.
    EXPECT_EQ(a->path().rfind(dir_.path(), 0), 0u);
    EXPECT_EQ(fs.ReadFile(a->path(), 100), Bytes("headtail"));
    struct stat st;
    ASSERT_EQ(::stat(a->path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // NewTempFile in a folder that does not exist fails with ENOENT for both kinds.
    EXPECT_EQ(ErrorOf([&] { fs.NewTempFile(dir_ / "missing/"); }), ENOENT);
    fs.RemoveFile(a->path());
    fs.RemoveFile(b->path());
  }
}

// Pieces go out in gathered writes, beyond the system's limit of pieces
// per call too; an unnamed file takes its final name only where none is.
TEST_F(PosixFileSystemTest, WritesPiecesTogetherAndNamesAnUnnamedFileWithoutReplacing) {
  std::vector<uint8_t> one_byte = Bytes("x");
  const std::vector<uint8_t> empty;
  // 3000 one-byte pieces, more than one gathered write takes where IOV_MAX is 1024; emptying one
  // leaves 2999 bytes.
  std::vector<std::span<const uint8_t>> pieces(3000, one_byte);
  pieces[1500] = empty;
  dir_.Write("taken", "older");
  auto file = fs_.NewTempFile(dir_.path());
  ASSERT_TRUE(file->Unnamed());
  // SyncLater is asked for before anything is appended, and SyncDeferred below then flushes it.
  file->SyncLater();
  file->Append(pieces);
  // Naming onto an existing file fails with EEXIST and leaves "taken" untouched; the file stays
  // usable for the next CloseAs.
  EXPECT_EQ(ErrorOf([&] { file->CloseAs(dir_ / "taken"); }), EEXIST);
  EXPECT_EQ(dir_.Read("taken"), Bytes("older"));
  file->CloseAs(dir_ / "new");
  EXPECT_EQ(file->path(), dir_ / "new");
  EXPECT_EQ(dir_.Read("new"), std::vector<uint8_t>(2999, 'x'));
  // Only the two final names remain, so the unnamed file never left a temporary name behind.
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"new", "taken"}));
  fs_.SyncDeferred();
  fs_.SyncDeferred();  // nothing left: nothing to do
}

// A program ended by a signal while writing, or between naming its
// complete temporary file and renaming it, leaves no temporary file.
TEST_F(PosixFileSystemTest, ASignalMidWriteLeavesNoTemporaryFile) {
  for (const TempFiles kind : {TempFiles::kUnnamedFirst, TempFiles::kNamedOnly}) {
    for (const bool closed : {false, true}) {
      for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(std::to_string(signal_number) + (closed ? " closed" : "") +
                     (kind == TempFiles::kNamedOnly ? " named" : ""));
        // The child writes and raises the signal; the parent checks how the child ended and what
        // it left.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          PosixFileSystem fs(kind);
          auto file = fs.NewTempFile(dir_.path());
          // 1 MiB is appended so the signal arrives while the file holds data.
          file->Append(std::vector<uint8_t>(1 << 20, 'x'));
          if (closed) file->Close();
          ::raise(signal_number);
          ::_exit(0);  // the signal did not end the program
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
        // An empty folder shows that no temporary name survived, whether the file was unnamed or
        // named, open or closed.
        EXPECT_EQ(dir_.Names(), std::vector<std::string>{});
      }
    }
  }
}

TEST_F(PosixFileSystemTest, ADanglingLinkExists) {
  ASSERT_EQ(::symlink("nowhere", (dir_ / "dangling").c_str()), 0);
  // Exists asks about the name itself, not about its missing target.
  EXPECT_TRUE(fs_.Exists(dir_ / "dangling"));
}

TEST(PosixStandardStreams, AWriteThatFindsNoSpaceFails) {
  // Every write to /dev/full fails with ENOSPC.
  const int fd = ::open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  // An input descriptor of -1 is never used by this test.
  PosixStandardStreams streams(-1, fd);
  auto file = streams.Output("/dev/full");
  EXPECT_EQ(ErrorOf([&] { file->Append(Bytes("x")); }), ENOSPC);
  file->Close();  // the caller's descriptor stays open
  EXPECT_EQ(::close(fd), 0);
}

TEST(PosixStandardStreams, ReadsAStreamToItsEndUpToTheLimit) {
  struct Case {
    size_t length;
    int64_t limit;
    bool fits;
  };
  // The writer may outlast a reader that stopped at its limit.
  ::signal(SIGPIPE, SIG_IGN);
  // The cases cover an exact fit, one byte over, and an empty stream; 70,000 bytes exceed a 64 KiB
  // pipe buffer, so the reader must loop while the writer blocks.
  const Case cases[] = {{0, 0, true},
                        {1, 0, false},
                        {200'000, 200'000, true},
                        {200'001, 200'000, false},
                        {70'000, 1 << 20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    std::vector<uint8_t> sent(c.length);
    // i * 7 cut to a byte gives a changing pattern, so reordered or lost bytes show up in the
    // comparison.
    for (size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<uint8_t>(i * 7);
    std::thread writer([&] {
      PosixStandardStreams streams(-1, pipe_fds[1]);
      auto out = streams.Output("pipe");
      try {
        out->Append(sent);
      } catch (const FileError&) {
        // The reader stopped at its limit.
      }
      ::close(pipe_fds[1]);
    });
    std::vector<uint8_t> got;
    PosixStandardStreams streams(pipe_fds[0], -1);
    const int error = ErrorOf([&] {
      const FileContent input = streams.ReadInput("-", c.limit);
      got.assign(input.bytes.begin(), input.bytes.end());
    });
    ::close(pipe_fds[0]);
    writer.join();
    if (c.fits) {
      EXPECT_EQ(error, 0);
      EXPECT_EQ(got, sent);
    } else {
      EXPECT_EQ(error, EFBIG);
    }
  }
}

}  // namespace
}  // namespace dunra
