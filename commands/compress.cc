#include "commands/compress.h"

#include "commands/command_error.h"
#include "commands/file_steps.h"
#include "commands/output_names.h"

namespace dunra {

EncodedStreams EncodeChecked(std::span<const uint8_t> content,
                             const ContentExt& ext) {
  const std::string too_large = kContentLimit.reason;
  EncodedStreams streams;
  try {
    streams = EncodeStreams(content, ext);
  } catch (const ContentTooLarge& e) {
    throw CommandError(Failure::kTooLarge, too_large + " (" + e.what() + ")");
  }
  CheckDecodesTo(streams.header_and_control, streams.literals, content, ext);
  return streams;
}

void CheckDecodesTo(std::span<const uint8_t> header_and_control,
                    std::span<const uint8_t> literals,
                    std::span<const uint8_t> content, const ContentExt& ext) {
  if (!StreamsDecodeTo(header_and_control, literals, content, ext)) {
    throw CommandError(Failure::kVerifyFailed,
                       "the compressed form does not give the content back");
  }
}

CommandResult CompressFile(FileSystem& fs, const std::string& path,
                           const CompressOptions& options) {
  const std::string output =
      options.output_path.empty() ? CompressedName(path) : options.output_path;
  if (options.keep_source) RefuseSourceAsOutput(path, output);
  // Before the work of reading and encoding: a refusal costs nothing.
  const FileEntry output_entry = CheckOutputName(fs, output, options.existing);
  const FileContent content = ReadSource(fs, path, kContentLimit);
  if (options.keep_source) {
    RefuseSourceAsOutput(output, output_entry, content.identity);
  }
  const ContentExt ext = options.stored_extension ? *options.stored_extension
                                                  : StoredExtension(path);
  const EncodedStreams file = EncodeChecked(content.bytes, ext);
  WriteOutput(fs, output, {file.header_and_control, file.literals},
              OutputOptions(content, options.existing, options.durability));
  return {output, static_cast<int64_t>(file.size()),
          static_cast<int64_t>(content.bytes.size())};
}

}  // namespace dunra
