#include "platform/win32_handle_io.h"

#include <algorithm>
#include <cerrno>

#include "platform/file_system.h"
#include "platform/win32_text.h"

namespace dunra {
namespace {

// One ReadFile or WriteFile call moves at most this much.
constexpr DWORD kChunk = 1u << 30;

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kEpochTicks = 116'444'736'000'000'000;

FileTime FileTimeOfTicks(int64_t ticks) {
  ticks -= kEpochTicks;
  int64_t seconds = ticks / kTicksPerSecond;
  int64_t rest = ticks % kTicksPerSecond;
  if (rest < 0) {
    --seconds;
    rest += kTicksPerSecond;
  }
  return {seconds, rest * 100};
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

FileTime FileTimeOf(const FILETIME& time) {
  return FileTimeOfTicks(static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                                              time.dwLowDateTime));
}

FileStamp StampOf(HANDLE file, const std::string& name) {
  BY_HANDLE_FILE_INFORMATION info;
  FILE_BASIC_INFO basic;
  if (!GetFileInformationByHandle(file, &info) ||
      !GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
    ThrowLastError(name);
  }
  return {{info.dwVolumeSerialNumber,
           (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow},
          (static_cast<int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
          FileTimeOf(info.ftLastWriteTime),
          FileTimeOfTicks(basic.ChangeTime.QuadPart)};
}

void ReadUnchanged(HANDLE file, const std::string& name, const FileStamp& expected, uint8_t* data) {
  const auto count = static_cast<size_t>(expected.size);
  // One byte more than the length, to see that the file ends there.
  if (ReadUpTo(file, name, data, count + 1) != count) {
    throw FileError(name, EIO, kFileChanged);
  }
  RequireSameStamp(name, expected, StampOf(file, name));
}

}  // namespace dunra
