// Windows' command interpreters hand "*" and "?" to the program as typed:
// the program expands them itself.
#ifndef DUNRA_PLATFORM_WIN32_WILDCARDS_H_
#define DUNRA_PLATFORM_WIN32_WILDCARDS_H_

#include <string>
#include <vector>

namespace dunra {

// The entries whose names match the pattern's last component ('*' any run
// of characters, '?' any one; letter case ignored), each as the pattern's
// folder part followed by the name in its stored letter case, in name
// order (letter case ignored); "." and ".." left out. Only the last
// component is a pattern. Hidden and system files are left out, as del
// leaves them. Empty when nothing matches.
std::vector<std::string> MatchingFiles(const std::string& pattern);

}  // namespace dunra

#endif  // DUNRA_PLATFORM_WIN32_WILDCARDS_H_
