// Reading and writing through Win32 handles: the loops that files and the
// standard streams share, and a whole file read while other programs may
// hold it open for writing.
#ifndef DUNRA_PLATFORM_WIN32_HANDLE_IO_H_
#define DUNRA_PLATFORM_WIN32_HANDLE_IO_H_

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace dunra {

// Reads until count bytes are in or the input ends; returns how many. A
// pipe whose writer is gone has ended. name is for the FileError thrown.
size_t ReadUpTo(HANDLE file, const std::string& name, uint8_t* data, size_t count);

// Writes all of data or throws FileError.
void WriteAll(HANDLE file, const std::string& name, std::span<const uint8_t> data);

// What tells that a file changed: its length and last-write time.
struct FileStamp {
  int64_t size = 0;
  int64_t last_write = 0;  // FILETIME ticks
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const BY_HANDLE_FILE_INFORMATION& info);
FileStamp StampOf(HANDLE file, const std::string& name);

// Reads a file of expected.size bytes into data, which has room for one
// byte more. Another program may write the file meanwhile: one that does
// not end there, or whose stamp is not expected afterwards, is refused
// (EIO, "file changed while being read") rather than read torn.
void ReadUnchanged(HANDLE file, const std::string& name, const FileStamp& expected,
                   uint8_t* data);

}  // namespace dunra

#endif  // DUNRA_PLATFORM_WIN32_HANDLE_IO_H_
