// The one-line texts dun prints for a file done: the line of -v and the
// rows of -l. Names come in as they are to be shown (already quoted).
#ifndef DUNRA_CLI_DUN_LINES_H_
#define DUNRA_CLI_DUN_LINES_H_

#include <cstdint>
#include <string>

#include "codec/rle_format.h"
#include "commands/command_result.h"

namespace dunra::cli {

// Compressed size as a percentage of content size, truncated as in the
// window's report; "-" for empty content.
std::string RatioText(int64_t compressed_size, int64_t content_size);

// "a.txt -> a.dun: 6 -> 13 bytes, ratio 216%" after compressing;
// "a.dun -> a.txt: 13 -> 6 bytes, ratio 216%" after extracting.
std::string DoneLine(const std::string& source, const std::string& output,
                     const CommandResult& result, bool compressed);

// The heading of -l and one row under it.
std::string ListHeading();
std::string ListRow(int64_t compressed_size, int64_t content_size,
                    const ContentExt& ext, const std::string& restored_name);

}  // namespace dunra::cli

#endif  // DUNRA_CLI_DUN_LINES_H_
