#include "commands/extract.h"

#include "codec/rle_fast.h"
#include "codec/rle_header.h"
#include "commands/command_error.h"
#include "commands/file_steps.h"
#include "commands/output_names.h"

#include <utility>

namespace dunra {

DecodedContent DecodeChecked(std::span<const uint8_t> file,
                             DecodedContent reuse) {
  try {
    const FileParts parts = SplitFile(file);
    const Header header = ParseHeader(parts.header_and_control);
    DecodedContent decoded = std::move(reuse);
    // One spare byte: the decoder may store the final literal of an
    // empty content.
    const size_t size = static_cast<size_t>(header.content_size);
    uint8_t* out = decoded.storage.Reserve(size + 1);
    fast::DecodeStreamsInto(parts.header_and_control, parts.literals,
                            {out, size + 1});
    decoded.content = {out, size};
    decoded.ext = header.ext;
    return decoded;
  } catch (const CodecError&) {
    // The codec's reason speaks of its streams; the user's question is
    // only whether this is a Dunra file.
    throw CommandError(Failure::kNotCompressed, kNotDunraFile);
  }
}

DecodedContent ReadCompressedFile(FileSystem& fs, const std::string& path,
                                  int64_t* compressed_size) {
  return ReadCompressedFile(fs, path, compressed_size, nullptr);
}

DecodedContent ReadCompressedFile(FileSystem& fs, const std::string& path,
                                  int64_t* compressed_size, FileContent* file) {
  FileContent read = ReadSource(fs, path, kCompressedFileLimit);
  if (compressed_size != nullptr) {
    *compressed_size = static_cast<int64_t>(read.bytes.size());
  }
  DecodedContent decoded = DecodeChecked(read.bytes);
  if (file != nullptr) *file = std::move(read);
  return decoded;
}

std::string CheckExtractOutput(FileSystem& fs, const std::string& path,
                               const FileContent& file,
                               const DecodedContent& decoded,
                               const ExtractOptions& options) {
  const std::string output = options.output_path.empty()
                                 ? ExtractedName(path, decoded.ext)
                                 : options.output_path;
  if (options.keep_source) RefuseSourceAsOutput(path, output);
  const FileEntry entry = CheckOutputName(fs, output, options.existing);
  if (options.keep_source) RefuseSourceAsOutput(output, entry, file.identity);
  return output;
}

CommandResult ExtractFile(FileSystem& fs, const std::string& path,
                          const ExtractOptions& options,
                          ExtractBuffers* reuse) {
  // A chosen name can be refused before the work of reading and decoding.
  if (!options.output_path.empty()) {
    if (options.keep_source) RefuseSourceAsOutput(path, options.output_path);
    CheckOutputName(fs, options.output_path, options.existing);
  }
  ExtractBuffers own;
  ExtractBuffers& buffers = reuse != nullptr ? *reuse : own;
  ReadSource(fs, path, kCompressedFileLimit, buffers.source);
  const FileContent& file = buffers.source;
  buffers.decoded = DecodeChecked(file.bytes, std::move(buffers.decoded));
  const DecodedContent& decoded = buffers.decoded;
  CommandResult result;
  result.compressed_size = static_cast<int64_t>(file.bytes.size());
  result.output_path = CheckExtractOutput(fs, path, file, decoded, options);
  WriteOutput(fs, result.output_path, {decoded.content},
              OutputOptions(file, options.existing, options.durability));
  result.content_size = static_cast<int64_t>(decoded.content.size());
  return result;
}

}  // namespace dunra
