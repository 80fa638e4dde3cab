/*
 * Turns an errno value into the system's readable reason text through strerror.
 */
#include "platform/errno_reason.h"

#include <cstring>

namespace dunra {

std::string ErrnoReason(int error_number) { return std::strerror(error_number); }

}  // namespace dunra
