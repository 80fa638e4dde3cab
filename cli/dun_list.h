// The listing of -l: a heading, then a row for each compressed file with
// its sizes, ratio, stored extension and the name -d would restore.
#ifndef DUNRA_CLI_DUN_LIST_H_
#define DUNRA_CLI_DUN_LIST_H_

#include <cstdint>
#include <span>
#include <string>

namespace dunra::cli {

std::string ListHeading();

// The row of path, whose whole content is file; "-" is standard input,
// which -d restores to standard output. Reads only the header and the
// control stream. Throws CommandError: kNotCompressed for what -d could
// not decode, kUnsafeExtension for a name -d would refuse to make.
std::string ListRow(const std::string& path, std::span<const uint8_t> file);

}  // namespace dunra::cli

#endif  // DUNRA_CLI_DUN_LIST_H_
