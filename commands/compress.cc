#include "commands/compress.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "commands/command_error.h"
#include "commands/file_steps.h"
#include "commands/output_names.h"

namespace dunra {
namespace {

// About how many literals the encoder will write: a byte inside a run of
// three or more equal bytes is none, the rest are. A guess from samples;
// it only decides how many pages are made ready before encoding, as
// making ready pages that are never written costs as much as writing.
size_t LikelyLiterals(std::span<const uint8_t> content) {
  constexpr size_t kSamples = 64;
  constexpr size_t kSampleLength = 256;
  if (content.size() < kSamples * kSampleLength * 4) return content.size() + 1;
  const size_t step = content.size() / kSamples;
  size_t in_runs = 0;
  for (size_t i = 0; i < kSamples; ++i) {
    const uint8_t* p = content.data() + i * step;
    for (size_t j = 1; j + 1 < kSampleLength; ++j) {
      in_runs += p[j - 1] == p[j] && p[j] == p[j + 1];
    }
  }
  const size_t sampled = kSamples * (kSampleLength - 2);
  // A quarter more, and a little, for what the samples missed.
  const size_t likely = content.size() / sampled * (sampled - in_runs);
  return std::min(content.size() + 1, likely + likely / 4 + 65536);
}

}  // namespace

CompressedStreams EncodeChecked(std::span<const uint8_t> content, const ContentExt& ext,
                                CompressedStreams reuse) {
  if (content.size() > static_cast<size_t>(kMaxContentSize)) {
    throw CommandError(Failure::kTooLarge, kContentLimit.reason);
  }
  const auto n = static_cast<int32_t>(content.size());
  CompressedStreams streams = std::move(reuse);
  // No content that fits has more literals than the longest control
  // stream can copy: pages beyond those (and 64 bytes of the encoder's
  // overshoot) are written only on the way to a refusal.
  constexpr size_t kMostLiterals = size_t{kMaxLiteralCount} * kMaxControlLength + 1 + 64;
  uint8_t* header = streams.header_storage.Reserve(kHeaderBufferSize);
  uint8_t* literals = streams.literal_storage.Reserve(
      static_cast<size_t>(n) + 1, std::min(kMostLiterals, LikelyLiterals(content)));
  EncodedLengths lengths;
  try {
    lengths = EncodeRunLength(content.data(), n, header, literals);
  } catch (const ContentTooLarge& e) {
    throw CommandError(Failure::kTooLarge,
                       std::string(kContentLimit.reason) + " (" + e.what() + ")");
  }
  WriteHeader(header, n, lengths, ext);
  streams.header_and_control = {header, kHeaderSize + static_cast<size_t>(lengths.control_length)};
  streams.literals = {literals, static_cast<size_t>(lengths.literal_count)};
  CheckDecodesTo(streams.header_and_control, streams.literals, content, ext);
  return streams;
}

void CheckDecodesTo(std::span<const uint8_t> header_and_control, std::span<const uint8_t> literals,
                    std::span<const uint8_t> content, const ContentExt& ext) {
  if (!StreamsDecodeTo(header_and_control, literals, content, ext)) {
    throw CommandError(Failure::kVerifyFailed,
                       "the compressed form does not give the content back");
  }
}

void EncodeSourceChecked(CompressBuffers& buffers, const ContentExt& ext) {
  FileContent& content = buffers.source;
  // The encoder reads a byte more than once and counts on it staying the
  // same; a mapped file that another program writes meanwhile could send
  // it outside its buffers. It encodes a private copy, which the stamps
  // then show to be the file's content or not.
  std::span<const uint8_t> bytes = content.bytes;
  if (content.mapped && !bytes.empty()) {
    uint8_t* copy = content.storage.Reserve(bytes.size());
    std::memcpy(copy, bytes.data(), bytes.size());
    bytes = {copy, bytes.size()};
  }
  // A mapped file cut short meanwhile gives zeros for what it lost: the
  // streams would match them, not the file.
  RunThenRequireWhole(
      content, [&] { buffers.streams = EncodeChecked(bytes, ext, std::move(buffers.streams)); });
}

CommandResult CompressFile(FileSystem& fs, const std::string& path, const CompressOptions& options,
                           CompressBuffers* reuse) {
  CompressBuffers own;
  CompressBuffers& buffers = reuse != nullptr ? *reuse : own;
  const std::string output =
      options.output_path.empty() ? CompressedName(path) : options.output_path;
  if (options.keep_source) RefuseSourceAsOutput(path, output);
  // Before the work of reading and encoding: a refusal costs nothing.
  const FileEntry output_entry = CheckOutputName(fs, output, options.existing);
  MapSource(fs, path, kContentLimit, buffers.source);
  const FileContent& content = buffers.source;
  if (options.keep_source) {
    RefuseSourceAsOutput(output, output_entry, content.identity);
  }
  const ContentExt ext =
      options.stored_extension ? *options.stored_extension : StoredExtension(path);
  EncodeSourceChecked(buffers, ext);
  const CompressedStreams& file = buffers.streams;
  WriteOutput(fs, output, {file.header_and_control, file.literals},
              OutputOptions(content, options.existing, options.durability));
  return {output, file.size(), static_cast<int64_t>(content.bytes.size())};
}

}  // namespace dunra
