#include "app/trashing_file_system.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "platform/posix_file_system.h"
#include "platform/testing/fake_trash.h"
#include "platform/testing/temp_folder_test_util.h"

namespace dunra {
namespace {

// Left to a default read, the window's wrapper would copy every large
// file it compresses instead of mapping it.
TEST(TrashingFileSystem, MapsWhatTheRealFileSystemMaps) {
  constexpr size_t kSize = 256 * 1024;
  std::vector<uint8_t> pattern(kSize);
  std::iota(pattern.begin(), pattern.end(), uint8_t{1});
  TempFolder dir;
  dir.Write("large", pattern);
  PosixFileSystem real;
  FakeTrash trash;
  TrashingFileSystem trashing(real, trash);
  FileContent file;
  trashing.MapFileInto(dir / "large", kSize, file);
  EXPECT_NE(file.mapped, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(file.bytes.begin(), file.bytes.end()), pattern);
}

}  // namespace
}  // namespace dunra
