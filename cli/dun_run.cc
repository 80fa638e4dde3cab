#include "cli/dun_run.h"

#include <cerrno>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "cli/dun_done_line.h"
#include "cli/dun_list.h"
#include "cli/dun_options.h"
#include "codec/rle_format.h"
#include "commands/command_error.h"
#include "commands/command_result.h"
#include "commands/compress.h"
#include "commands/extract.h"
#include "commands/file_steps.h"
#include "commands/output_names.h"
#include "commands/quoted_name.h"
#include "commands/reports.h"
#include "platform/errno_reason.h"
#include "platform/file_name.h"
#include "platform/safe_write.h"

#ifndef DUNRA_VERSION
#define DUNRA_VERSION "unknown"
#endif

namespace dunra::cli {
namespace {

constexpr char kStdinName[] = "(stdin)";
constexpr char kStdoutName[] = "(stdout)";

// Runs the chosen command on one file at a time. Every failure is a
// CommandError carrying the reason printed after the file's name.
class DunRunner {
 public:
  DunRunner(const Options& options, DunEnvironment& env) : options_(options), env_(env) {}

  // True when the file succeeded; otherwise its failure has been printed.
  bool Run(const std::string& file) {
    try {
      // Left as written, a pattern matched nothing.
      if (env_.expand_wildcards && HasWildcard(file)) throw FileError(file, ENOENT);
      RunCommand(file);
      return true;
    } catch (const CommandError& e) {
      std::string reason = e.what();
      // A folder's name can draw another refusal first (no extension, not
      // .dun, an output of its name): what it is says more.
      if (IsFolder(file)) {
        reason = FileError(file, EISDIR).what();
      } else if (options_.mode == Mode::kTest || options_.mode == Mode::kList) {
        // -t and -l write nothing: no advice on how to write.
      } else if (e.failure() == Failure::kOutputExists) {
        reason += "; not replaced (use -f to replace it)";
      } else if (e.failure() == Failure::kOutputIsSource) {
        reason += "; name another with -o";
      }
      PrintFailure(file, reason);
    } catch (const std::bad_alloc&) {
      PrintFailure(file, "not enough memory");
    } catch (const std::exception& e) {
      PrintFailure(file, e.what());
    }
    return false;
  }

  // Outputs whose flush is left to SyncDeferred, to be named if it fails.
  const std::vector<std::string>& written() const { return written_; }

 private:
  void RunCommand(const std::string& file) {
    CheckCompressedName(file);
    switch (options_.mode) {
      case Mode::kCompress:
        Compress(file);
        break;
      case Mode::kDecompress:
        Extract(file);
        break;
      case Mode::kTest:
        Test(file);
        break;
      case Mode::kList:
        List(file);
        break;
    }
  }

  bool IsStdin(const std::string& file) const { return file == "-"; }

  // Asked only after a failure: a folder refuses to be read as a file.
  // A regular file, or nothing, is told by its entry without opening it.
  bool IsFolder(const std::string& file) {
    if (IsStdin(file)) return false;
    try {
      const FileEntry entry = env_.fs.LookUp(file);
      if (entry.kind == FileEntry::Kind::kNone || entry.kind == FileEntry::Kind::kRegular ||
          !entry.identity) {
        return false;
      }
      env_.fs.ReadFile(file, 0);
    } catch (const FileError& e) {
      return e.error_number() == EISDIR;
    }
    return false;
  }

  bool ToStdout() const {
    return options_.to_stdout || (options_.output && *options_.output == "-");
  }

  // Only its name marks a compressed file, and -d makes the output's
  // name by replacing the name's last three bytes: on any other name
  // that would be a surprise, so it takes -f or a name given with -o.
  void CheckCompressedName(const std::string& file) const {
    if (options_.mode == Mode::kCompress || options_.force || IsStdin(file) || ToStdout() ||
        options_.output || AnsiUpperCase(ExtractFileExt(file)) == ".DUN") {
      return;
    }
    throw CommandError(Failure::kNotCompressed,
                       options_.mode == Mode::kDecompress
                           ? "name does not end in .dun; skipped (use -f, or -o "
                             "to name the output)"
                           : "name does not end in .dun; skipped (use -f to "
                             "read it anyway)");
  }

  ExistingFile Existing() const {
    return options_.force ? ExistingFile::kReplace : ExistingFile::kKeep;
  }

  // File to file: the commands' own cores, sources always kept.
  void Compress(const std::string& file) {
    if (IsStdin(file) || ToStdout()) return CompressStream(file);
    CompressOptions compress;
    compress.existing = Existing();
    compress.keep_source = true;
    compress.durability = OutputDurability();
    if (options_.output) {
      compress.output_path = *options_.output;
      // A name of the caller's choosing needs no extension to restore.
      if (ExtractFileExt(file).empty()) compress.stored_extension = ContentExt{};
    }
    try {
      const CommandResult result = CompressFile(env_.fs, file, compress, &compress_buffers_);
      RemoveSourceIfAsked(file);
      ReportDone(file, result, true);
    } catch (const CommandError& e) {
      if (e.failure() != Failure::kNoExtension) throw;
      throw CommandError(e.failure(),
                         std::string(e.what()) + "; name the output with -o or use -c");
    }
  }

  void Extract(const std::string& file) {
    if (IsStdin(file) || ToStdout()) return ExtractStream(file);
    ExtractOptions extract;
    extract.existing = Existing();
    extract.keep_source = true;
    extract.durability = OutputDurability();
    if (options_.output) extract.output_path = *options_.output;
    const CommandResult result = ExtractFile(env_.fs, file, extract, &extract_buffers_);
    RemoveSourceIfAsked(file);
    ReportDone(file, result, false);
  }

  // A source to be removed goes only once its output is flushed and named
  // on disk, and stays when either flush fails; otherwise outputs are
  // flushed together at the end.
  Durability OutputDurability() const {
    return options_.remove_source ? Durability::kSyncNowAndName : Durability::kSyncLater;
  }

  void RemoveSourceIfAsked(const std::string& file) {
    if (!options_.remove_source) return;
    if (!options_.force && env_.is_read_only && env_.is_read_only(file)) {
      throw CommandError(Failure::kCannotWrite,
                         "output written, source kept: it is read-only (use -f to remove it)");
    }
    try {
      env_.fs.RemoveFile(file);
    } catch (const FileError& e) {
      throw CommandError(Failure::kCannotWrite,
                         std::string("output written, source kept: cannot remove it: ") + e.what());
    }
  }

  // Standard input in, or standard output out: the commands' encoding,
  // decoding and safe write, with the streams read and written here.
  void CompressStream(const std::string& file) {
    CheckStreamOutput();
    FileContent& content = compress_buffers_.source;
    ContentExt ext{};
    if (IsStdin(file)) {
      content = ReadStdin(kContentLimit);
    } else {
      // Mapped, as for a file: no fresh copy of the source.
      MapSource(env_.fs, file, kContentLimit, content);
      if (!ExtractFileExt(file).empty()) ext = StoredExtension(file);
    }
    EncodeSourceChecked(compress_buffers_, ext);
    const CompressedStreams& compressed = compress_buffers_.streams;
    const std::string destination =
        WriteStream({compressed.header_and_control, compressed.literals}, content);
    ReportDone(file, {destination, compressed.size(), static_cast<int64_t>(content.bytes.size())},
               true);
  }

  void ExtractStream(const std::string& file) {
    CheckStreamOutput();
    if (!IsStdin(file)) return ExtractFileToStdout(file);
    ExtractReadWhole(file);
  }

  void ExtractReadWhole(const std::string& file) {
    int64_t compressed_size = 0;
    FileContent source;
    const DecodedContent decoded = ReadAndDecode(file, &compressed_size, &source);
    const std::string destination = WriteStream({decoded.content}, source);
    ReportDone(file, {destination, compressed_size, static_cast<int64_t>(decoded.content.size())},
               false);
  }

  // As for a file: mapped, checked whole, and the long stretches of
  // literals written from the mapping rather than decoded into fresh
  // memory first.
  void ExtractFileToStdout(const std::string& file) {
    const ExtractedContent content = MapAndCheckCompressed(env_.fs, file, extract_buffers_);
    const FileContent& source = extract_buffers_.source;
    if (source.mapped != nullptr && source.identity &&
        source.identity == env_.streams.OutputIdentity()) {
      // Output written over the source itself (1<>) would overwrite
      // pieces of the mapping before they are written: read it whole.
      return ExtractReadWhole(file);
    }
    std::string destination;
    // A source cut short while its pieces were written gave zeros.
    RunThenRequireWhole(source, [&] { destination = WriteStream(content.pieces, source); });
    ReportDone(file, {destination, static_cast<int64_t>(source.bytes.size()), content.content_size},
               false);
  }

  // Sound means that -d would restore it: it decodes, and -d would make
  // none of its refusals of this file (an unsafe stored extension, an
  // output that is the file itself or no regular file). An existing
  // output is the folder's state, not the file's, and is no refusal here.
  void Test(const std::string& file) {
    FileContent source;
    const DecodedContent decoded = ReadAndDecode(file, nullptr, &source);
    if (!IsStdin(file)) {
      ExtractOptions extract;
      extract.keep_source = true;
      CheckExtractOutput(env_.fs, file, source, decoded, extract);
    }
    if (options_.verbosity != Verbosity::kQuiet) {
      env_.err << DisplayName(file) << ": OK\n";
    }
  }

  void List(const std::string& file) {
    const FileContent source = IsStdin(file) ? ReadStdin(kCompressedFileLimit)
                                             : ReadSource(env_.fs, file, kCompressedFileLimit);
    env_.out << ListRow(file, source.bytes);
  }

  DecodedContent ReadAndDecode(const std::string& file, int64_t* compressed_size,
                               FileContent* source) {
    if (!IsStdin(file)) {
      return ReadCompressedFile(env_.fs, file, compressed_size, source);
    }
    *source = ReadStdin(kCompressedFileLimit);
    if (compressed_size != nullptr) {
      *compressed_size = static_cast<int64_t>(source->bytes.size());
    }
    return DecodeChecked(source->bytes);
  }

  FileContent ReadStdin(const SourceLimit& limit) {
    try {
      return env_.streams.ReadInput(kStdinName, limit.max_size);
    } catch (const FileError& e) {
      if (e.error_number() == EFBIG) throw CommandError(limit.failure, limit.reason);
      throw CommandError(Failure::kCannotRead,
                         std::string("cannot read standard input: ") + e.what());
    }
  }

  // The path of -o for standard input is refused, where it must be,
  // before the input is read.
  void CheckStreamOutput() {
    if (!ToStdout() && options_.output) {
      CheckOutputName(env_.fs, *options_.output, Existing());
    }
  }

  // Writes standard output, or for standard input the path of -o with
  // what source brings of access and time; returns the name the report
  // shows.
  std::string WriteStream(std::initializer_list<std::span<const uint8_t>> pieces,
                          const FileContent& source) {
    return WriteStream(std::span(pieces.begin(), pieces.size()), source);
  }
  std::string WriteStream(std::span<const std::span<const uint8_t>> pieces,
                          const FileContent& source) {
    if (!ToStdout() && options_.output) {
      WriteOutput(env_.fs, *options_.output, pieces,
                  OutputOptions(source, Existing(), Durability::kSyncLater));
      return *options_.output;
    }
    std::unique_ptr<WritableFile> out = env_.streams.Output(kStdoutName);
    try {
      out->Append(pieces);
    } catch (const FileError& e) {
      throw CommandError(Failure::kCannotWrite,
                         std::string("cannot write standard output: ") + e.what());
    }
    return kStdoutName;
  }

  static std::string DisplayName(const std::string& file) {
    return file == "-" ? kStdinName : DisplayedName(file);
  }

  void ReportDone(const std::string& file, const CommandResult& result, bool compressed) {
    if (result.output_path != kStdoutName) written_.push_back(result.output_path);
    switch (options_.verbosity) {
      case Verbosity::kQuiet:
        return;
      case Verbosity::kLines:
        env_.err << DoneLine(DisplayName(file), DisplayedName(result.output_path), result,
                             compressed)
                 << '\n';
        return;
      case Verbosity::kReport:
        env_.err << (compressed ? CompressReport(result) : ExtractReport(result)) << '\n';
        return;
    }
  }

  void PrintFailure(const std::string& file, const std::string& reason) {
    env_.err << "dun: " << DisplayName(file) << ": " << reason << '\n';
  }

  const Options& options_;
  DunEnvironment& env_;
  // Kept from file to file: each after the first is read, encoded and
  // decoded into pages already in place.
  CompressBuffers compress_buffers_;
  ExtractBuffers extract_buffers_;
  std::vector<std::string> written_;
};

bool WritesCompressedDataToStdout(const Options& options) {
  if (options.mode != Mode::kCompress) return false;
  if (options.output) return *options.output == "-";
  if (options.to_stdout) return true;
  for (const std::string& file : options.files) {
    if (file == "-") return true;
  }
  return false;
}

// Flushes what went to standard output; false, with a message, when it
// could not be written.
bool FlushOut(DunEnvironment& env) {
  errno = 0;
  if (env.out.Flush()) return true;
  const int error_number = errno;
  env.err << "dun: cannot write standard output"
          << (error_number != 0 ? std::string(": ") + ErrnoReason(error_number) : std::string())
          << '\n';
  return false;
}

}  // namespace

int RunDun(int argc, const char* const* argv, DunEnvironment& env) {
  const ParsedCommandLine parsed =
      ParseCommandLine(argc, argv, env.stdin_is_terminal, env.expand_wildcards);
  const Options& options = parsed.options;
  if (!parsed.usage_error.empty()) {
    env.err << "dun: " << parsed.usage_error << "\n"
            << "Try 'dun --help' for more information.\n";
    return kExitUsage;
  }
  if (options.help || options.version) {
    env.out << (options.help ? UsageText() : "dun (Dunra) " DUNRA_VERSION "\n");
    return FlushOut(env) ? kExitSuccess : kExitFailure;
  }
  if (env.stdout_is_terminal && !options.force && WritesCompressedDataToStdout(options)) {
    env.err << "dun: compressed data not written to a terminal "
               "(use -f to force it)\n";
    return kExitFailure;
  }
  DunRunner runner(options, env);
  bool all_ok = true;
  if (options.mode == Mode::kList) env.out << ListHeading();
  for (const std::string& file : options.files) {
    all_ok = runner.Run(file) && all_ok;
  }
  if (options.mode == Mode::kList) all_ok = FlushOut(env) && all_ok;
  // New outputs were not flushed one by one: all at once here, so that
  // success still means every output is on disk.
  try {
    env.fs.SyncDeferred();
  } catch (const FileError& e) {
    // The flush covers whole file systems: any output may be the one lost.
    for (const std::string& output : runner.written()) {
      env.err << "dun: " << DisplayedName(output) << ": cannot flush to disk: " << e.what() << '\n';
    }
    if (runner.written().empty()) {
      env.err << "dun: cannot flush the outputs to disk: " << e.what() << '\n';
    }
    all_ok = false;
  }
  env.err.Flush();
  return all_ok ? kExitSuccess : kExitFailure;
}

}  // namespace dunra::cli
