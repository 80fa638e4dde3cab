// dun's main logic in-process: faults that a real file system cannot
// produce on demand, and standard streams that can be chosen.
#include "cli/dun_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "codec/rle_header.h"
#include "codec/rle_reference.h"
#include "platform/testing/fault_injecting_file_system.h"
#include "platform/ostream_text_output.h"
#include "platform/posix_file_system.h"
#include "platform/testing/temp_folder_test_util.h"

namespace dunra::cli {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// ABBBBC compressed from a name with the extension txt.
const std::vector<uint8_t> kCompressedAbbbbc = {0x06, 0x00, 0x00, 0x0A, 0x00, 't', 'x',
                                                't',  0x82, 0x1F, 'A',  'B',  'C'};

// The reference encoder's whole file for content, extension "txt".
std::vector<uint8_t> ReferenceFile(const std::vector<uint8_t>& content) {
  std::vector<uint8_t> header(kHeaderBufferSize);
  std::vector<uint8_t> literals(content.size() + 1);
  const auto n = static_cast<int32_t>(content.size());
  const EncodedLengths lengths =
      reference::EncodeRunLength(content.data(), n, header.data(), literals.data());
  WriteHeader(header.data(), n, lengths, {'t', 'x', 't'});
  header.resize(kHeaderSize + static_cast<size_t>(lengths.control_length));
  header.insert(header.end(), literals.begin(), literals.begin() + lengths.literal_count);
  return header;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DunRunTest : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "dun");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    err_.str("");
    PosixStandardStreams streams(stdin_fd_, stdout_fd_);
    DunEnvironment env{fs_, streams, stdout_is_terminal_, out_text_, err_text_, stdin_is_terminal_};
    return RunDun(static_cast<int>(argv.size()), argv.data(), env);
  }

  TempFolder dir_;
  PosixFileSystem real_;
  FaultInjectingFileSystem fs_{real_};
  int stdin_fd_ = -1;
  int stdout_fd_ = -1;
  bool stdout_is_terminal_ = false;
  bool stdin_is_terminal_ = false;
  std::ostringstream out_, err_;
  OstreamTextOutput out_text_{out_}, err_text_{err_};
};

// Every failing step of reading a source or writing an output: one line
// naming the file and the reason, the older output as it was, no
// temporary file, and the next file still done.
TEST_F(DunRunTest, InjectedFaultsLoseNothingAndTheNextFileGoesOn) {
  struct Case {
    FaultStep step;
    std::string reason;
  };
  const Case cases[] = {
      {FaultStep::kOpen, "Permission denied"},
      {FaultStep::kRead, "Input/output error"},
      {FaultStep::kCreate, "cannot write '*': Permission denied"},
      {FaultStep::kWrite, "cannot write '*': No space left on device"},
      {FaultStep::kShortWrite, "cannot write '*': No space left on device"},
      {FaultStep::kSync, "cannot write '*': Input/output error"},
      {FaultStep::kClose, "cannot write '*': Input/output error"},
      {FaultStep::kRename, "cannot write '*': Device or resource busy"},
  };
  for (const Case& c : cases) {
    for (const bool extract : {false, true}) {
      SCOPED_TRACE(std::string(FaultStepName(c.step)) + (extract ? " -d" : ""));
      // a and b: the first fails, the second succeeds; each has an
      // older output that -f would replace.
      const std::string a_source = extract ? "a.dun" : "a.txt";
      const std::string a_output = extract ? "a.txt" : "a.dun";
      const std::string b_source = extract ? "b.dun" : "b.txt";
      const std::string b_output = extract ? "b.txt" : "b.dun";
      if (extract) {
        dir_.Write("a.dun", kCompressedAbbbbc);
        dir_.Write("b.dun", kCompressedAbbbbc);
      } else {
        dir_.Write("a.txt", "ABBBBC");
        dir_.Write("b.txt", "ABBBBC");
      }
      dir_.Write(a_output, "older a");
      dir_.Write(b_output, "older b");
      fs_.FailAt(c.step);

      EXPECT_EQ(Run({extract ? "-df" : "-f", dir_ / a_source, dir_ / b_source}), kExitFailure);
      std::string reason = c.reason;
      if (const size_t star = reason.find('*'); star != std::string::npos) {
        reason.replace(star, 1, dir_ / a_output);
      }
      EXPECT_EQ(err_.str(), "dun: " + (dir_ / a_source) + ": " + reason + "\n");
      EXPECT_EQ(dir_.Read(a_output), Bytes("older a"));
      EXPECT_EQ(dir_.Read(b_output), extract ? Bytes("ABBBBC") : kCompressedAbbbbc);
      EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"a.dun", "a.txt", "b.dun", "b.txt"}));
      for (const std::string& name : dir_.Names()) real_.RemoveFile(dir_ / name);
    }
  }
}

// New outputs are flushed together once, before dun exits; an output
// that replaces an older file is flushed before the rename. Success means
// every output is on disk, so a failed flush is a failure.
TEST_F(DunRunTest, NewOutputsAreFlushedTogetherAndAFailedFlushFails) {
  dir_.Write("a.txt", "ABBBBC");
  dir_.Write("b.txt", "ABBBBC");
  EXPECT_EQ(Run({dir_ / "a.txt", dir_ / "b.txt"}), kExitSuccess) << err_.str();
  EXPECT_EQ(fs_.calls(FaultStep::kSync), 0);
  EXPECT_EQ(fs_.calls(FaultStep::kRename), 0);
  EXPECT_EQ(fs_.calls(FaultStep::kSyncDeferred), 1);

  EXPECT_EQ(Run({"-f", dir_ / "a.txt"}), kExitSuccess) << err_.str();
  EXPECT_EQ(fs_.calls(FaultStep::kSync), 1);
  EXPECT_EQ(fs_.calls(FaultStep::kRename), 1);

  real_.RemoveFile(dir_ / "a.dun");
  real_.RemoveFile(dir_ / "b.dun");
  fs_.FailAt(FaultStep::kSyncDeferred);
  EXPECT_EQ(Run({dir_ / "a.txt", dir_ / "b.txt"}), kExitFailure);
  // Each output is named: any may be the one not on disk.
  EXPECT_EQ(err_.str(), "dun: " + (dir_ / "a.dun") +
                            ": cannot flush to disk: Input/output error\n"
                            "dun: " +
                            (dir_ / "b.dun") + ": cannot flush to disk: Input/output error\n");
  EXPECT_EQ(dir_.Read("a.dun"), kCompressedAbbbbc);
}

// --rm removes a source only once its output's content and name are on
// disk: a failed flush of either keeps the source and names the output.
TEST_F(DunRunTest, RemoveSourceKeepsItWhenTheOutputCouldNotBeFlushed) {
  ASSERT_TRUE(real_.MakeFolder(dir_ / "sub", 0755));
  struct Case {
    std::vector<std::string> flags;
    std::string source;
    std::string output;
  };
  const Case cases[] = {
      {{}, "a.txt", "a.dun"},
      {{"-f"}, "a.txt", "a.dun"},
      {{"-d"}, "a.dun", "a.txt"},
      {{"-o", dir_ / "sub/out.dun"}, "a.txt", "sub/out.dun"},
  };
  for (const FaultStep step : {FaultStep::kSync, FaultStep::kSyncFolder}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(FaultStepName(step)) + " " + c.source + " -> " + c.output);
      if (c.source == "a.dun") {
        dir_.Write("a.dun", kCompressedAbbbbc);
      } else {
        dir_.Write("a.txt", "ABBBBC");
      }
      if (c.flags == std::vector<std::string>{"-f"}) dir_.Write(c.output, "older");
      fs_.FailAt(step);
      std::vector<std::string> args = c.flags;
      args.push_back("--rm");
      args.push_back(dir_ / c.source);
      EXPECT_EQ(Run(args), kExitFailure);
      EXPECT_NE(err_.str().find(dir_ / c.output), std::string::npos) << err_.str();
      EXPECT_TRUE(real_.Exists(dir_ / c.source));
      fs_.ClearFaults();
      for (const std::string& name :
           {std::string("a.txt"), std::string("a.dun"), std::string("sub/out.dun")}) {
        RemoveFileQuietly(real_, dir_ / name);
      }
    }
  }
}

TEST_F(DunRunTest, StandardOutputFailuresAreReported) {
  dir_.Write("a.txt", "ABBBBC");
  stdout_fd_ = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(stdout_fd_, 0);
  EXPECT_EQ(Run({"-c", dir_ / "a.txt"}), kExitFailure);
  EXPECT_EQ(err_.str(), "dun: " + (dir_ / "a.txt") +
                            ": cannot write standard output: No space left on device\n");
  ::close(stdout_fd_);
}

// An existing output is refused before its source is read or encoded:
// a full disk does not hide it.
TEST_F(DunRunTest, AnExistingOutputIsRefusedBeforeAnyWork) {
  dir_.Write("a.txt", "ABBBBC");
  dir_.Write("a.dun", "older");
  fs_.FailAt(FaultStep::kWrite);
  EXPECT_EQ(Run({dir_ / "a.txt"}), kExitFailure);
  EXPECT_EQ(err_.str(), "dun: " + (dir_ / "a.txt") + ": '" + (dir_ / "a.dun") +
                            "' already exists; not replaced (use -f to replace it)\n");
  // A regular source is never opened, not even to ask whether it is a folder.
  EXPECT_EQ(fs_.calls(FaultStep::kOpen), 0);
  EXPECT_EQ(fs_.calls(FaultStep::kRead), 0);
  EXPECT_EQ(fs_.calls(FaultStep::kCreate), 0);
}

TEST_F(DunRunTest, ANamedPipeUnderTheOutputNameIsRefusedEvenWithForce) {
  dir_.Write("a.txt", "ABBBBC");
  dir_.Write("b.dun", kCompressedAbbbbc);
  ASSERT_EQ(::mkfifo((dir_ / "a.dun").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((dir_ / "b.txt").c_str(), 0644), 0);
  for (const bool extract : {false, true}) {
    const std::string flags = extract ? "-df" : "-f";
    SCOPED_TRACE(flags);
    const std::string source = dir_ / (extract ? "b.dun" : "a.txt");
    const std::string output = dir_ / (extract ? "b.txt" : "a.dun");
    EXPECT_EQ(Run({flags, source}), kExitFailure);
    EXPECT_EQ(err_.str(),
              "dun: " + source + ": cannot replace '" + output + "': not a regular file\n");
    struct stat st;
    ASSERT_EQ(::lstat(output.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
  }
}

// Standard input redirected from a private file gives a private output.
TEST_F(DunRunTest, StandardInputFromAFileLimitsTheOutputsMode) {
  const mode_t old_mask = ::umask(022);
  dir_.Write("private.txt", "ABBBBC");
  ASSERT_EQ(::chmod((dir_ / "private.txt").c_str(), 0600), 0);
  stdin_fd_ = ::open((dir_ / "private.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(stdin_fd_, 0);
  EXPECT_EQ(Run({"-o", dir_ / "out.dun", "-"}), kExitSuccess) << err_.str();
  ::close(stdin_fd_);
  ::umask(old_mask);
  struct stat st;
  ASSERT_EQ(::stat((dir_ / "out.dun").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DunRunTest, HelpOrListingThatCannotBeWrittenIsAFailureWithAMessage) {
  dir_.Write("a.dun", kCompressedAbbbbc);
  const std::string listed = dir_ / "a.dun";
  for (const std::vector<const char*>& args :
       {std::vector<const char*>{"dun", "--help"}, {"dun", "-l", listed.c_str()}}) {
    SCOPED_TRACE(args[1]);
    std::ostream failing(nullptr);  // every write fails
    OstreamTextOutput failing_text(failing);
    PosixStandardStreams streams(-1, -1);
    DunEnvironment env{fs_, streams, false, failing_text, err_text_};
    err_.str("");
    EXPECT_EQ(RunDun(static_cast<int>(args.size()), args.data(), env), kExitFailure);
    EXPECT_EQ(err_.str().rfind("dun: cannot write standard output", 0), 0u) << err_.str();
  }
}

// With no file names dun is a filter, but it reads no terminal: that
// would only wait for typing.
TEST_F(DunRunTest, NoFileNamesAndATerminalForInputIsAUsageError) {
  stdin_is_terminal_ = true;
  EXPECT_EQ(Run({"-d"}), kExitUsage);
  EXPECT_EQ(err_.str(),
            "dun: no files given (use - for standard input)\n"
            "Try 'dun --help' for more information.\n");
}

TEST_F(DunRunTest, CompressedDataGoesToATerminalOnlyWithForce) {
  dir_.Write("a.txt", "ABBBBC");
  dir_.Write("a.dun", kCompressedAbbbbc);
  stdout_is_terminal_ = true;
  stdout_fd_ = ::open((dir_ / "terminal").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(stdout_fd_, 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-c", dir_ / "a.txt"}, {}}) {
    EXPECT_EQ(Run(args), kExitFailure);
    EXPECT_EQ(err_.str(), "dun: compressed data not written to a terminal (use -f to force it)\n");
  }
  EXPECT_TRUE(dir_.Read("terminal").empty());
  // Extracted content may go there, and so may anything with -f.
  EXPECT_EQ(Run({"-dc", dir_ / "a.dun"}), kExitSuccess);
  EXPECT_EQ(Run({"-cf", dir_ / "a.txt"}), kExitSuccess);
  EXPECT_EQ(dir_.Read("terminal").size(), 6u + 13u);
  ::close(stdout_fd_);
}

// A named file to standard output is mapped and, where it pays, written
// from the mapping: the bytes are the reference codec's, and a file that
// does not decode or is cut short while in use fails with nothing written.
TEST_F(DunRunTest, NamedFilesToStandardOutputGiveTheReferenceBytes) {
  uint32_t state = 1;
  std::vector<uint8_t> random(200'000), runs(200'000), small(1'000);
  for (uint8_t& b : random) b = static_cast<uint8_t>((state = state * 1103515245 + 12345) >> 24);
  for (size_t i = 0; i < runs.size(); ++i) runs[i] = static_cast<uint8_t>(i / (i % 9 + 1) % 251);
  for (size_t i = 0; i < small.size(); ++i) small[i] = random[i] & 3;
  const std::string out = dir_ / "stdout";
  auto run_to_stdout = [&](std::vector<std::string> args) {
    stdout_fd_ = ::open(out.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int status = Run(std::move(args));
    ::close(stdout_fd_);
    return status;
  };
  // Mostly literals (gathered), mostly runs (decoded), below the size mapped.
  for (const auto* content : {&random, &runs, &small}) {
    SCOPED_TRACE(content->size());
    dir_.Write("a.txt", *content);
    ASSERT_EQ(run_to_stdout({"-c", dir_ / "a.txt"}), kExitSuccess) << err_.str();
    const std::vector<uint8_t> packed = ReferenceFile(*content);
    ASSERT_EQ(ReadAll(out), packed);
    dir_.Write("a.dun", packed);
    ASSERT_EQ(run_to_stdout({"-dc", dir_ / "a.dun"}), kExitSuccess) << err_.str();
    const FileParts parts = SplitFile(packed);
    EXPECT_EQ(ReadAll(out),
              reference::DecodeStreams(parts.header_and_control, parts.literals).content);
  }

  std::vector<uint8_t> damaged = ReferenceFile(random);
  damaged.resize(150'000);  // the literals run out
  dir_.Write("damaged.dun", damaged);
  EXPECT_EQ(run_to_stdout({"-dc", dir_ / "damaged.dun"}), kExitFailure);
  EXPECT_NE(err_.str().find("not a Dunra file"), std::string::npos) << err_.str();
  EXPECT_TRUE(ReadAll(out).empty());

  // Written over its own source (1<>): runs first, so that the output
  // overtakes the literals still to be written from the source.
  std::vector<uint8_t> runs_then_random(30'000, 0);
  runs_then_random.insert(runs_then_random.end(), random.begin(), random.end());
  dir_.Write("self.dun", ReferenceFile(runs_then_random));
  const std::string self = dir_ / "self.dun";
  stdout_fd_ = ::open(self.c_str(), O_WRONLY | O_CLOEXEC);
  EXPECT_EQ(Run({"-dc", self}), kExitSuccess) << err_.str();
  ::close(stdout_fd_);
  EXPECT_EQ(ReadAll(self), runs_then_random);

  for (const auto& [mode, name] : {std::pair{"-c", "a.txt"}, std::pair{"-dc", "r.dun"}}) {
    SCOPED_TRACE(mode);
    dir_.Write("a.txt", random);
    dir_.Write("r.dun", ReferenceFile(random));
    const std::string path = dir_ / name;
    fs_.AfterNextRead([&] { ASSERT_EQ(::truncate(path.c_str(), 70'000), 0); });
    EXPECT_EQ(run_to_stdout({mode, path}), kExitFailure);
    EXPECT_NE(err_.str().find("file changed while being read"), std::string::npos) << err_.str();
    EXPECT_TRUE(ReadAll(out).empty());
  }
}

}  // namespace
}  // namespace dunra::cli
