#include "commands/extract.h"

#include "codec/rle_fast.h"
#include "codec/rle_gather.h"
#include "codec/rle_header.h"
#include "commands/command_error.h"
#include "commands/file_steps.h"
#include "commands/output_names.h"

#include <utility>
#include <vector>

namespace dunra {

DecodedContent DecodeChecked(std::span<const uint8_t> file, DecodedContent reuse) {
  return AsDunraFile([&] {
    const FileParts parts = SplitFile(file);
    const Header header = ParseHeader(parts.header_and_control);
    DecodedContent decoded = std::move(reuse);
    // One spare byte: the decoder may store the final literal of an
    // empty content.
    const size_t size = static_cast<size_t>(header.content_size);
    uint8_t* out = decoded.storage.Reserve(size + 1);
    fast::DecodeStreamsInto(parts.header_and_control, parts.literals, {out, size + 1});
    decoded.content = {out, size};
    decoded.ext = header.ext;
    return decoded;
  });
}

DecodedContent ReadCompressedFile(FileSystem& fs, const std::string& path,
                                  int64_t* compressed_size) {
  return ReadCompressedFile(fs, path, compressed_size, nullptr);
}

DecodedContent ReadCompressedFile(FileSystem& fs, const std::string& path, int64_t* compressed_size,
                                  FileContent* file) {
  FileContent read = ReadSource(fs, path, kCompressedFileLimit);
  if (compressed_size != nullptr) {
    *compressed_size = static_cast<int64_t>(read.bytes.size());
  }
  DecodedContent decoded = DecodeChecked(read.bytes);
  if (file != nullptr) *file = std::move(read);
  return decoded;
}

namespace {

std::string CheckOutput(FileSystem& fs, const std::string& path, const FileContent& file,
                        const ContentExt& ext, const ExtractOptions& options) {
  const std::string output =
      options.output_path.empty() ? ExtractedName(path, ext) : options.output_path;
  if (options.keep_source) RefuseSourceAsOutput(path, output);
  const FileEntry entry = CheckOutputName(fs, output, options.existing);
  if (options.keep_source) RefuseSourceAsOutput(output, entry, file.identity);
  return output;
}

// Mostly-literal content is gathered: the long stretches are spans of
// file itself. Other content decodes faster than it gathers, into
// staging. Either way nothing is returned for a file that does not decode.
ExtractedContent PiecesChecked(std::span<const uint8_t> file, ByteStorage& staging) {
  const FileParts parts = AsDunraFile([file] { return SplitFile(file); });
  ExtractedContent out;
  if (!GatheredContent::Pays(parts.header_and_control, parts.literals)) {
    DecodedContent reuse;
    reuse.storage = std::move(staging);
    DecodedContent decoded = DecodeChecked(file, std::move(reuse));
    out.pieces.push_back(decoded.content);
    out.content_size = static_cast<int32_t>(decoded.content.size());
    out.ext = decoded.ext;
    staging = std::move(decoded.storage);
    return out;
  }
  AsDunraFile([&] {
    const GatheredContent gathered(parts.header_and_control, parts.literals);
    out.content_size = gathered.content_size();
    out.ext = gathered.ext();
    // Room for the whole content, but only the staged bytes' pages are
    // ever touched: none made ready in advance.
    const auto size = static_cast<size_t>(gathered.content_size());
    out.pieces = gathered.Pieces(staging.Reserve(size, 0));
  });
  return out;
}

}  // namespace

ExtractedContent MapAndCheckCompressed(FileSystem& fs, const std::string& path,
                                       ExtractBuffers& buffers) {
  MapSource(fs, path, kCompressedFileLimit, buffers.source);
  const FileContent& file = buffers.source;
  // The whole file is checked before anything is written. A mapped file
  // cut short meanwhile reads as zeros, which are seldom a sound file:
  // that is the reason to give, not the zeros' fault.
  ExtractedContent content;
  RunThenRequireWhole(file, [&] { content = PiecesChecked(file.bytes, buffers.staging); });
  return content;
}

std::string CheckExtractOutput(FileSystem& fs, const std::string& path, const FileContent& file,
                               const DecodedContent& decoded, const ExtractOptions& options) {
  return CheckOutput(fs, path, file, decoded.ext, options);
}

CommandResult ExtractFile(FileSystem& fs, const std::string& path, const ExtractOptions& options,
                          ExtractBuffers* reuse) {
  // A chosen name can be refused before the work of reading and decoding.
  if (!options.output_path.empty()) {
    if (options.keep_source) RefuseSourceAsOutput(path, options.output_path);
    CheckOutputName(fs, options.output_path, options.existing);
  }
  ExtractBuffers own;
  ExtractBuffers& buffers = reuse != nullptr ? *reuse : own;
  const ExtractedContent content = MapAndCheckCompressed(fs, path, buffers);
  const FileContent& file = buffers.source;
  CommandResult result;
  result.compressed_size = static_cast<int64_t>(file.bytes.size());
  result.output_path = CheckOutput(fs, path, file, content.ext, options);
  SafeWriteOptions write = OutputOptions(file, options.existing, options.durability);
  // Gathered pieces are the mapped file's own pages until written: the
  // file must still be as it was once they are.
  if (file.mapped) write.before_naming = [&file] { RequireWhole(file); };
  try {
    WriteOutput(fs, result.output_path, content.pieces, write);
  } catch (const CommandError&) {
    // Pieces still in a mapped file fail to write once it is cut short:
    // say why.
    RequireWhole(file);
    throw;
  }
  result.content_size = content.content_size;
  return result;
}

}  // namespace dunra
