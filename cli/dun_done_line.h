// The line -v prints for a file done, and the ratio it shares with -l.
// Names come in as they are to be shown (already quoted).
#ifndef DUNRA_CLI_DUN_DONE_LINE_H_
#define DUNRA_CLI_DUN_DONE_LINE_H_

#include <cstdint>
#include <string>

#include "commands/command_result.h"

namespace dunra::cli {

// Compressed size as a percentage of content size, truncated as in the
// window's report; "-" for empty content.
std::string RatioText(int64_t compressed_size, int64_t content_size);

// "a.txt -> a.dun: 6 -> 13 bytes, ratio 216%" after compressing;
// "a.dun -> a.txt: 13 -> 6 bytes, ratio 216%" after extracting.
std::string DoneLine(const std::string& source, const std::string& output,
                     const CommandResult& result, bool compressed);

}  // namespace dunra::cli

#endif  // DUNRA_CLI_DUN_DONE_LINE_H_
