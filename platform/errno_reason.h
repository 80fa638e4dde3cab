// The words a FileError built from an errno value alone gives: the
// system's own, in the user's language where it has them.
#ifndef DUNRA_PLATFORM_ERRNO_REASON_H_
#define DUNRA_PLATFORM_ERRNO_REASON_H_

#include <string>

namespace dunra {

std::string ErrnoReason(int error_number);

}  // namespace dunra

#endif  // DUNRA_PLATFORM_ERRNO_REASON_H_
