/*
 * Formats the -v line and the -l heading and rows; every -l line goes through Columns, which
 * right-aligns both sizes in ten characters and the ratio in six, then pads the extension to
 * three, so each row lines up under ListHeading.
 */
#include "cli/dun_lines.h"

#include <cstdio>

#include "commands/quoted_name.h"

namespace dunra::cli {
namespace {

// Columns of -l: sizes wide enough for the format's 16 MiB.
std::string Columns(const std::string& compressed, const std::string& content,
                    const std::string& ratio, const std::string& ext,
                    const std::string& name) {
  char sizes[48];
  std::snprintf(sizes, sizeof sizes, "%10s %10s %6s  ", compressed.c_str(),
                content.c_str(), ratio.c_str());
  std::string row = sizes + ext;
  // Short extensions are padded to three: "-" gains two spaces, so with the two-space gap the name
  // begins five characters after it; longer text pushes the name right.
  row.append(ext.size() < 3 ? 3 - ext.size() : 0, ' ');
  return row + "  " + name + "\n";
}

}  // namespace

std::string RatioText(int64_t compressed_size, int64_t content_size) {
  if (content_size == 0) return "-";
  return std::to_string(compressed_size * 100 / content_size) + "%";
}

std::string DoneLine(const std::string& source, const std::string& output,
                     const CommandResult& result, bool compressed) {
  const int64_t from = compressed ? result.content_size : result.compressed_size;
  const int64_t to = compressed ? result.compressed_size : result.content_size;
  return source + " -> " + output + ": " + std::to_string(from) + " -> " +
         std::to_string(to) + " bytes, ratio " +
         RatioText(result.compressed_size, result.content_size);
}

std::string ListHeading() {
  return Columns("compressed", "content", "ratio", "ext", "restored name");
}

std::string ListRow(int64_t compressed_size, int64_t content_size,
                    const ContentExt& ext, const std::string& restored_name) {
  std::string ext_text;
  // Stops at the first zero byte, so an extension of only zero bytes gives empty text, which the
  // row shows as "-".
  for (const uint8_t byte : ext) {
    if (byte == 0) break;
    ext_text += static_cast<char>(byte);
  }
  return Columns(std::to_string(compressed_size), std::to_string(content_size),
                 RatioText(compressed_size, content_size),
                 ext_text.empty() ? "-" : DisplayedName(ext_text), restored_name);
}

}  // namespace dunra::cli
