// The compress core: a source file becomes a compressed file beside it
// (or where the caller says). No memo, box or banner: callers add those.
#ifndef DUNRA_COMMANDS_COMPRESS_H_
#define DUNRA_COMMANDS_COMPRESS_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "codec/rle_format.h"
#include "commands/command_result.h"
#include "commands/file_steps.h"
#include "platform/byte_storage.h"
#include "platform/file_system.h"
#include "platform/safe_write.h"

namespace dunra {

// The longest content the format holds, from a file or a stream.
inline constexpr SourceLimit kContentLimit = {kMaxContentSize, Failure::kTooLarge,
                                              "too large for the format"};

// A compressed file in the two pieces it is written in.
struct CompressedStreams {
  ByteStorage header_storage, literal_storage;
  std::span<const uint8_t> header_and_control;  // LiteralOffset bytes
  std::span<const uint8_t> literals;
  int64_t size() const { return static_cast<int64_t>(header_and_control.size() + literals.size()); }
};

// Encodes content, then checks the streams against content and ext with
// the decoder's own steps, so that no codec defect reaches the disk.
// Holds only the encoded streams besides content, never zero-filled:
// N + 64 KiB at most. Throws CommandError: kTooLarge beyond the format's
// limits, kVerifyFailed when the check fails. The storage of reuse is
// written into again where large enough.
CompressedStreams EncodeChecked(std::span<const uint8_t> content, const ContentExt& ext,
                                CompressedStreams reuse = {});

// Throws CommandError(kVerifyFailed) unless the streams decode to
// content, ext.
void CheckDecodesTo(std::span<const uint8_t> header_and_control, std::span<const uint8_t> literals,
                    std::span<const uint8_t> content, const ContentExt& ext);

// Storage that a batch hands from one compress to the next, so that each
// file after the first is written into pages already in place.
struct CompressBuffers {
  FileContent source;
  CompressedStreams streams;
};

// Encodes buffers.source, mapped or read, into buffers.streams and checks
// them. Throws CommandError: kCannotRead for a mapped source cut short
// meanwhile (its lost bytes read as zeros), else as EncodeChecked.
void EncodeSourceChecked(CompressBuffers& buffers, const ContentExt& ext);

struct CompressOptions {
  std::string output_path;  // empty: CompressedName(source path)
  ExistingFile existing = ExistingFile::kReplace;
  // Set: stored instead of StoredExtension(source path), e.g. zero bytes
  // for a source without an extension written under a chosen name.
  std::optional<ContentExt> stored_extension;
  // Refuse an output that names the source itself (kOutputIsSource).
  bool keep_source = false;
  Durability durability = Durability::kSyncNow;
};

// Reads path, encodes it with the extension of its name (StoredExtension)
// and writes the output safely: complete or not at all, an older file of
// that name kept on any failure, with the source's permission bits,
// owner (where the user may) and modification time. The output may be
// path itself. Throws CommandError with the reason; nothing is written
// before the source has been read, encoded and checked.
CommandResult CompressFile(FileSystem& fs, const std::string& path,
                           const CompressOptions& options = {}, CompressBuffers* reuse = nullptr);

}  // namespace dunra

#endif  // DUNRA_COMMANDS_COMPRESS_H_
