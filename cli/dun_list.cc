/*
 * Produces the -l listing: ListRow summarizes one compressed file's bytes, works out the name -d
 * would restore, and lays sizes, ratio, extension and name out through Columns beneath
 * ListHeading. The compressed size is the whole input's length; the content size comes from the
 * summary.
 */
#include "cli/dun_list.h"

#include <cstdio>

#include "cli/dun_done_line.h"
#include "codec/rle_summary.h"
#include "commands/command_error.h"
#include "commands/extract.h"
#include "commands/output_names.h"
#include "commands/quoted_name.h"

namespace dunra::cli {
namespace {

// Sizes wide enough for the format's 16 MiB.
std::string Columns(const std::string& compressed, const std::string& content,
                    const std::string& ratio, const std::string& ext, const std::string& name) {
  char sizes[48];
  std::snprintf(sizes, sizeof sizes, "%10s %10s %6s  ", compressed.c_str(), content.c_str(),
                ratio.c_str());
  std::string row = sizes + ext;
  row.append(ext.size() < 3 ? 3 - ext.size() : 0, ' ');
  return row + "  " + name + "\n";
}

// The stored bytes up to the first zero byte; "-" for none.
std::string ExtText(const ContentExt& ext) {
  std::string text;
  for (const uint8_t byte : ext) {
    if (byte == 0) break;
    text += static_cast<char>(byte);
  }
  return text.empty() ? "-" : DisplayedName(text);
}

}  // namespace

std::string ListHeading() {
  return Columns("compressed", "content", "ratio", "ext", "restored name");
}

std::string ListRow(const std::string& path, std::span<const uint8_t> file) {
  // The lambda captures the span by value, which is only a view, so the caller's bytes must
  // outlive this call; SummarizeFile runs inside AsDunraFile.
  const FileSummary summary = AsDunraFile([file] { return SummarizeFile(file); });
  // Standard input has no name to restore from, so its row shows (stdout), where -d would write
  // it.
  const std::string restored =
      path == "-" ? "(stdout)" : DisplayedName(ExtractedName(path, summary.ext));
  const auto compressed_size = static_cast<int64_t>(file.size());
  return Columns(std::to_string(compressed_size), std::to_string(summary.content_size),
                 RatioText(compressed_size, summary.content_size), ExtText(summary.ext), restored);
}

}  // namespace dunra::cli
