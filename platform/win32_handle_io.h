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

#include "platform/file_system.h"

namespace dunra {

// Reads until count bytes are in or the input ends; returns how many. A
// pipe whose writer is gone has ended. name is for the FileError thrown.
size_t ReadUpTo(HANDLE file, const std::string& name, uint8_t* data, size_t count);

// Writes all of data or throws FileError.
void WriteAll(HANDLE file, const std::string& name, std::span<const uint8_t> data);

// A FILETIME as seconds and nanoseconds since 1970.
FileTime FileTimeOf(const FILETIME& time);

// The file's identity, length, last-write and change times.
FileStamp StampOf(HANDLE file, const std::string& name);

// Reads a file of expected.size bytes into data, which has room for one
// byte more. Another program may write the file meanwhile: one that does
// not end there, or whose stamp is not expected afterwards, is refused
// (EIO, kFileChanged) rather than read torn.
void ReadUnchanged(HANDLE file, const std::string& name, const FileStamp& expected, uint8_t* data);

}  // namespace dunra

#endif  // DUNRA_PLATFORM_WIN32_HANDLE_IO_H_
