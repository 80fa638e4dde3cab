#include "platform/win32_handle_io.h"

#include <algorithm>
#include <cerrno>

#include "platform/file_system.h"
#include "platform/win32_text.h"

namespace dunra {
namespace {

// One ReadFile or WriteFile call moves at most this much.
constexpr DWORD kChunk = 1u << 30;

int64_t Ticks(const FILETIME& time) {
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                              time.dwLowDateTime);
}

}  // namespace

// Reads until count bytes are in or the input ends; returns how many. A
// pipe whose writer is gone has ended.
size_t ReadUpTo(HANDLE file, const std::string& name, uint8_t* data, size_t count) {
  size_t done = 0;
  while (done < count) {
    const DWORD want = static_cast<DWORD>(std::min<size_t>(count - done, kChunk));
    DWORD got = 0;
    if (!::ReadFile(file, data + done, want, &got, nullptr)) {
      if (GetLastError() == ERROR_BROKEN_PIPE) break;
      ThrowLastError(name);
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

// Writes all of data or throws.
void WriteAll(HANDLE file, const std::string& name, std::span<const uint8_t> data) {
  size_t done = 0;
  while (done < data.size()) {
    const DWORD want = static_cast<DWORD>(std::min<size_t>(data.size() - done, kChunk));
    DWORD put = 0;
    if (!::WriteFile(file, data.data() + done, want, &put, nullptr)) ThrowLastError(name);
    // A write that takes nothing without an error would loop forever.
    if (put == 0) throw FileError(name, ENOSPC);
    done += put;
  }
}

FileStamp StampOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return {(static_cast<int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
          Ticks(info.ftLastWriteTime)};
}

FileStamp StampOf(HANDLE file, const std::string& name) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) ThrowLastError(name);
  return StampOf(info);
}

void ReadUnchanged(HANDLE file, const std::string& name, const FileStamp& expected,
                   uint8_t* data) {
  const auto count = static_cast<size_t>(expected.size);
  // One byte more than the length, to see that the file ends there.
  if (ReadUpTo(file, name, data, count + 1) != count || StampOf(file, name) != expected) {
    throw FileError(name, EIO, "file changed while being read");
  }
}

}  // namespace dunra
