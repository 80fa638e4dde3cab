#include "platform/errno_reason.h"

#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/win32_text.h"

namespace dunra {
namespace {

// The system's error for an errno value this program sets itself; 0 for
// one the system has no fitting words for (a folder where a file was
// meant, say).
DWORD Win32ErrorFor(int error_number) {
  switch (error_number) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
      return ERROR_ACCESS_DENIED;
    case EBUSY:
      return ERROR_SHARING_VIOLATION;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EIO:
      return ERROR_IO_DEVICE;
    default:
      return 0;
  }
}

}  // namespace

std::string ErrnoReason(int error_number) {
  const DWORD error = Win32ErrorFor(error_number);
  const std::string message = error != 0 ? SystemMessage(error) : std::string();
  return message.empty() ? std::strerror(error_number) : message;
}

}  // namespace dunra
