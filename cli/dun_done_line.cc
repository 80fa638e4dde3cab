/*
 * Builds the line -v prints for a finished file and the truncated percentage it shares with -l;
 * DoneLine swaps the two sizes by direction, but the ratio is always compressed over content.
 */
#include "cli/dun_done_line.h"

namespace dunra::cli {

std::string RatioText(int64_t compressed_size, int64_t content_size) {
  if (content_size == 0) return "-";
  // Integer division truncates: 13 of 6 gives 1300 / 6 = 216, shown as "216%".
  return std::to_string(compressed_size * 100 / content_size) + "%";
}

std::string DoneLine(const std::string& source, const std::string& output,
                     const CommandResult& result, bool compressed) {
  const int64_t from = compressed ? result.content_size : result.compressed_size;
  const int64_t to = compressed ? result.compressed_size : result.content_size;
  return source + " -> " + output + ": " + std::to_string(from) + " -> " + std::to_string(to) +
         " bytes, ratio " + RatioText(result.compressed_size, result.content_size);
}

}  // namespace dunra::cli
