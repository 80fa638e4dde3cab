// The extract core: a compressed file becomes its content again, under
// the name it had (or where the caller says). No memo, box or banner.
#ifndef DUNRA_COMMANDS_EXTRACT_H_
#define DUNRA_COMMANDS_EXTRACT_H_

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "codec/rle_format.h"
#include "commands/command_error.h"
#include "commands/command_result.h"
#include "commands/file_steps.h"
#include "platform/byte_storage.h"
#include "platform/file_system.h"
#include "platform/safe_write.h"

namespace dunra {

// No compressed file is longer: the longest header and control stream
// followed by a literal for every content byte.
inline constexpr int64_t kMaxCompressedSize = int64_t{kMaxLiteralOffset} + kMaxContentSize;

inline constexpr char kNotDunraFile[] = "not a Dunra file";

// Runs step, a reading of a compressed file, its CodecError turned into
// CommandError(kNotCompressed): the codec's reason speaks of its streams;
// the user's question is only whether this is a Dunra file.
template <typename Step>
auto AsDunraFile(Step step) -> decltype(step()) {
  try {
    return step();
  } catch (const CodecError&) {
    throw CommandError(Failure::kNotCompressed, kNotDunraFile);
  }
}

// A longer file or stream is refused from its length.
inline constexpr SourceLimit kCompressedFileLimit = {kMaxCompressedSize, Failure::kNotCompressed,
                                                     "not a Dunra file (longer than any can be)"};

// A compressed file's content, decoded into storage made ready for it.
struct DecodedContent {
  ByteStorage storage;
  std::span<const uint8_t> content;
  ContentExt ext{};
};

// Decodes a whole compressed file, into the storage of reuse where large
// enough. Throws CommandError(kNotCompressed).
DecodedContent DecodeChecked(std::span<const uint8_t> file, DecodedContent reuse = {});

// Reads and decodes path whole; a longer file than any compressed file
// is refused from its length. Throws CommandError with the reason.
DecodedContent ReadCompressedFile(FileSystem& fs, const std::string& path,
                                  int64_t* compressed_size = nullptr);
// The same, keeping what was read (its bytes, access, time and identity).
DecodedContent ReadCompressedFile(FileSystem& fs, const std::string& path, int64_t* compressed_size,
                                  FileContent* file);

// Storage that a batch hands from one extract to the next.
struct ExtractBuffers {
  FileContent source;
  // The decoded content, or where gathering pays, only its runs and
  // short stretches of literals: the long stretches are then written
  // from the source's bytes.
  ByteStorage staging;
};

// A compressed file's content, checked whole and ready to write as
// pieces: spans of the buffers' source or staging, valid while those are
// kept. The source may be mapped: RequireWhole it after writing.
struct ExtractedContent {
  std::vector<std::span<const uint8_t>> pieces;
  int32_t content_size = 0;
  ContentExt ext{};
};

// Maps or reads path into buffers.source and checks that it decodes
// whole. Throws CommandError with the reason: kCannotRead for a file cut
// short meanwhile, kNotCompressed for one that does not decode.
ExtractedContent MapAndCheckCompressed(FileSystem& fs, const std::string& path,
                                       ExtractBuffers& buffers);

struct ExtractOptions {
  std::string output_path;  // empty: ExtractedName(path, stored extension)
  ExistingFile existing = ExistingFile::kReplace;
  // Refuse an output that names the source itself (kOutputIsSource).
  bool keep_source = false;
  Durability durability = Durability::kSyncNow;
};

// Every refusal ExtractFile would make, short of writing, for path read
// as file and decoded: returns the output's name. Throws CommandError.
std::string CheckExtractOutput(FileSystem& fs, const std::string& path, const FileContent& file,
                               const DecodedContent& decoded, const ExtractOptions& options);

// Reads and decodes path, then writes the content safely: complete or
// not at all, an older file of that name kept on any failure, with the
// compressed file's permission bits, owner (where the user may) and
// modification time. The output may be path itself. Throws CommandError with the reason; nothing is
// written unless the file decoded and its output name is safe.
CommandResult ExtractFile(FileSystem& fs, const std::string& path,
                          const ExtractOptions& options = {}, ExtractBuffers* reuse = nullptr);

}  // namespace dunra

#endif  // DUNRA_COMMANDS_EXTRACT_H_
