#include "commands/compress.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "commands/commands_test_util.h"
#include "commands/extract.h"
#include "platform/posix_file_system.h"
#include "platform/testing/temp_folder_test_util.h"

namespace dunra {
namespace {

using namespace test_util;

class CompressTest : public ::testing::Test {
 protected:
  TempFolder dir_;
  PosixFileSystem fs_;
};

TEST_F(CompressTest, WritesTheWorkedExampleInTwoPieces) {
  dir_.Write("a.txt", std::string(300, 'A'));
  const CommandResult result = CompressFile(fs_, dir_ / "a.txt");
  EXPECT_EQ(result.output_path, dir_ / "a.dun");
  EXPECT_EQ(result.compressed_size, 16);
  EXPECT_EQ(result.content_size, 300);
  EXPECT_EQ(dir_.Read("a.dun"), Hex("2C 01 00 0D 00 74 78 74 01 FF 01 2C 1F 41 41 41"));
  EXPECT_EQ(dir_.Read("a.txt"), BytesOf(std::string(300, 'A')));

  const CompressedStreams file = EncodeChecked(BytesOf("ABBBBC"), {'t', 'x', 't'});
  EXPECT_EQ(BytesOf(file.header_and_control), Hex("06 00 00 0A 00 74 78 74 82 1F"));
  EXPECT_EQ(BytesOf(file.literals), Hex("41 42 43"));
}

TEST_F(CompressTest, RefusesWhatTheFormatCannotHoldBeforeWriting) {
  // One byte beyond the size field, refused from its length: the file is
  // sparse and never read.
  if (!MakeSparseFile(dir_ / "big.txt", int64_t{kMaxContentSize} + 1)) {
    GTEST_SKIP() << "no sparse files here";
  }
  EXPECT_EQ(FailureOf([&] { CompressFile(fs_, dir_ / "big.txt"); }), Failure::kTooLarge);
  // Small enough for the size field, but it needs 67,742 control bytes.
  dir_.Write("norun.bin", NoRuns(2'100'000));
  EXPECT_EQ(FailureOf([&] { CompressFile(fs_, dir_ / "norun.bin"); }), Failure::kTooLarge);
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"big.txt", "norun.bin"}));
  // The largest content without runs that fits.
  EXPECT_NO_THROW(EncodeChecked(NoRuns(2'031'336), {}));
}

TEST_F(CompressTest, ChecksTheStreamsAgainstTheContent) {
  const std::vector<uint8_t> content = BytesOf("ABBBBCxyz");
  const ContentExt ext = {'t', 'x', 't'};
  const CompressedStreams encoded = EncodeChecked(content, ext);
  // Copies that the cases can spoil.
  struct Streams {
    std::vector<uint8_t> header_and_control, literals;
  };
  const Streams good = {{encoded.header_and_control.begin(), encoded.header_and_control.end()},
                        {encoded.literals.begin(), encoded.literals.end()}};
  EXPECT_NO_THROW(CheckDecodesTo(good.header_and_control, good.literals, content, ext));
  struct Case {
    const char* name;
    void (*damage)(Streams&);
  };
  const Case cases[] = {
      {"literal changed", [](Streams& f) { f.literals[0] ^= 1; }},
      {"run changed", [](Streams& f) { f.header_and_control[8] += 32; }},
      {"size changed", [](Streams& f) { f.header_and_control[0] -= 1; }},
      {"extension changed", [](Streams& f) { f.header_and_control[5] = 'T'; }},
      {"literal lost", [](Streams& f) { f.literals.pop_back(); }},
      {"control lost", [](Streams& f) { f.header_and_control.pop_back(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Streams bad = good;
    c.damage(bad);
    EXPECT_EQ(
        FailureOf([&] { CheckDecodesTo(bad.header_and_control, bad.literals, content, ext); }),
        Failure::kVerifyFailed);
  }
}

// A batch hands its storage from file to file: a smaller file after a
// larger one must not take any of the larger one's bytes along.
TEST_F(CompressTest, BuffersReusedAcrossABatchGiveEachFileItsOwnBytes) {
  const std::vector<std::vector<uint8_t>> contents = {NoRuns(300'000), BytesOf("ABBBBC"),
                                                      BytesOf(""), NoRuns(100'000),
                                                      BytesOf(std::string(500'000, 'x'))};
  CompressBuffers compress;
  ExtractBuffers extract;
  for (size_t i = 0; i < contents.size(); ++i) {
    SCOPED_TRACE(i);
    // Appended, not "f" + ...: GCC 12 at -O2 mistakes that for an
    // overlapping copy (-Wrestrict).
    std::string name = "f";
    name += std::to_string(i);
    dir_.Write(name + ".txt", contents[i]);
    CompressFile(fs_, dir_ / (name + ".txt"), {}, &compress);
    EXPECT_EQ(dir_.Read(name + ".dun"), EncodeFile(contents[i], {'t', 'x', 't'}));
    fs_.RemoveFile(dir_ / (name + ".txt"));
    ExtractFile(fs_, dir_ / (name + ".dun"), {}, &extract);
    EXPECT_EQ(dir_.Read(name + ".txt"), contents[i]);
  }
}

TEST_F(CompressTest, RefusesSourcesItCannotReadWithTheirReason) {
  ASSERT_EQ(::mkdir((dir_ / "folder.txt").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo((dir_ / "pipe.txt").c_str(), 0644), 0);
  dir_.Write("README", "text");
  struct Case {
    std::string name;
    Failure failure;
    std::string reason;
  };
  const Case cases[] = {
      {"missing.txt", Failure::kCannotRead, "No such file or directory"},
      {"folder.txt", Failure::kCannotRead, "Is a directory"},
      {"pipe.txt", Failure::kCannotRead, "not a regular file"},
      {"README", Failure::kNoExtension, "no extension to store"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      CompressFile(fs_, dir_ / c.name);
      ADD_FAILURE() << "compressed";
    } catch (const CommandError& e) {
      EXPECT_EQ(e.failure(), c.failure);
      EXPECT_EQ(e.what(), c.reason);
    }
  }
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"README", "folder.txt", "pipe.txt"}));
}

TEST_F(CompressTest, WritesWhereTheCallerSaysAndKeepsAnOutputOnRequest) {
  dir_.Write("a.txt", "ABBBBC");
  dir_.Write("kept.dun", "older");
  CompressOptions options;
  options.output_path = dir_ / "kept.dun";
  options.existing = ExistingFile::kKeep;
  try {
    CompressFile(fs_, dir_ / "a.txt", options);
    ADD_FAILURE() << "replaced an output that was to be kept";
  } catch (const CommandError& e) {
    EXPECT_EQ(e.failure(), Failure::kOutputExists);
    EXPECT_EQ(e.what(), "'" + (dir_ / "kept.dun") + "' already exists");
  }
  EXPECT_EQ(dir_.Read("kept.dun"), BytesOf("older"));
  options.output_path = dir_ / "other name";
  EXPECT_EQ(CompressFile(fs_, dir_ / "a.txt", options).output_path, dir_ / "other name");
  EXPECT_EQ(dir_.Read("other name"), Hex("06 00 00 0A 00 74 78 74 82 1F 41 42 43"));
}

TEST_F(CompressTest, TellsWhichOutputCouldNotBeWritten) {
  dir_.Write("a.txt", "x");
  CompressOptions options;
  options.output_path = dir_ / "no such folder/a.dun";
  try {
    CompressFile(fs_, dir_ / "a.txt", options);
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const CommandError& e) {
    EXPECT_EQ(e.failure(), Failure::kCannotWrite);
    EXPECT_EQ(e.what(), "cannot write '" + options.output_path + "': No such file or directory");
  }
}

}  // namespace
}  // namespace dunra

namespace dunra {
namespace {

// Cuts every source to a few bytes as soon as it is mapped, as another
// program could while a command works on it.
class CuttingFileSystem : public PosixFileSystem {
 public:
  void MapFileInto(const std::string& path, int64_t max_size, FileContent& file) override {
    PosixFileSystem::MapFileInto(path, max_size, file);
    mapped = file.mapped != nullptr;
    if (::truncate(path.c_str(), 100) != 0) throw FileError(path, errno);
  }
  bool mapped = false;
};

// The command fails with a clear reason, never crashes, and writes no
// output made of the zeros that stand in for what the source lost.
TEST(CutSourceTest, ASourceCutShortWhileInUseFailsWithoutAnOutput) {
  TempFolder dir;
  CuttingFileSystem fs;
  // Literals for most of its length, with runs between: extracting it
  // writes spans of the mapped file itself.
  std::vector<uint8_t> content = NoRuns(600'000);
  for (size_t i = 0; i < content.size(); i += 50'000) content[i + 1] = content[i + 2] = content[i];
  dir.Write("a.txt", content);
  dir.Write("b.dun", EncodeFile(content, Ext("bin")));
  for (const bool compressing : {true, false}) {
    SCOPED_TRACE(compressing ? "compress" : "extract");
    try {
      if (compressing) {
        CompressFile(fs, dir / "a.txt");
      } else {
        ExtractFile(fs, dir / "b.dun");
      }
      ADD_FAILURE() << "no failure";
    } catch (const CommandError& e) {
      EXPECT_EQ(e.failure(), Failure::kCannotRead);
      EXPECT_STREQ(e.what(), "file changed while being read");
    }
    EXPECT_TRUE(fs.mapped);
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.txt", "b.dun"}));
}

// Rewrites a mapped source in place, every byte changed and the length
// kept, as another program's save can: right after it is mapped, or once
// the output is being written from it.
class RewritingFileSystem : public PosixFileSystem {
 public:
  enum class When { kAfterMapping, kWhileWriting };
  explicit RewritingFileSystem(When when) : when_(when) {}

  void MapFileInto(const std::string& path, int64_t max_size, FileContent& file) override {
    PosixFileSystem::MapFileInto(path, max_size, file);
    source_ = path;
    if (when_ == When::kAfterMapping) Rewrite();
  }
  std::unique_ptr<WritableFile> NewTempFile(const std::string& folder) override {
    if (when_ == When::kWhileWriting) Rewrite();
    return PosixFileSystem::NewTempFile(folder);
  }

 private:
  void Rewrite() {
    const int fd = ::open(source_.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct stat st;
    ASSERT_EQ(::fstat(fd, &st), 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    ASSERT_EQ(::pread(fd, bytes.data(), bytes.size(), 0), st.st_size);
    for (uint8_t& byte : bytes) byte ^= 0xFF;
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), st.st_size);
    // A later time whatever the clock's resolution.
    const timespec times[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec + 1, st.st_mtim.tv_nsec}};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
  }

  When when_;
  std::string source_;
};

// Bytes used after another program rewrote them are no content the file
// ever held: refused with the reason, never a failed check of the
// command's own work, and nothing written. Compressing has done with the
// source's bytes before it writes.
TEST(RewrittenSourceTest, ASourceRewrittenInPlaceWhileInUseGivesNoOutput) {
  using When = RewritingFileSystem::When;
  std::vector<uint8_t> content = NoRuns(600'000);
  for (size_t i = 0; i < content.size(); i += 50'000) content[i + 1] = content[i + 2] = content[i];
  for (const When when : {When::kAfterMapping, When::kWhileWriting}) {
    for (const bool compressing : {true, false}) {
      SCOPED_TRACE(std::string(compressing ? "compress" : "extract") +
                   (when == When::kAfterMapping ? " after mapping" : " while writing"));
      TempFolder dir;
      RewritingFileSystem fs(when);
      dir.Write("a.txt", content);
      dir.Write("b.dun", EncodeFile(content, Ext("bin")));
      const bool refused = !(compressing && when == When::kWhileWriting);
      try {
        if (compressing) {
          CompressFile(fs, dir / "a.txt");
        } else {
          ExtractFile(fs, dir / "b.dun");
        }
        EXPECT_FALSE(refused) << "no failure";
      } catch (const CommandError& e) {
        EXPECT_TRUE(refused) << e.what();
        EXPECT_EQ(e.failure(), Failure::kCannotRead);
        EXPECT_STREQ(e.what(), "file changed while being read");
      }
      if (refused) {
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.txt", "b.dun"}));
      } else {
        const std::vector<uint8_t> written = dir.Read("a.dun");
        const DecodedContent decoded = DecodeChecked(written);
        EXPECT_EQ(std::vector<uint8_t>(decoded.content.begin(), decoded.content.end()), content);
      }
    }
  }
}

}  // namespace
}  // namespace dunra
