/*
 * Creates a uniquely named folder under the system temporary folder when a TempFolder is built,
 * and removes it with everything in it when it is destroyed. Write, Read and Names work on names
 * inside that folder, and the free functions read and write files by full path.
 */
#include "platform/testing/temp_folder_test_util.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace dunra {

#ifdef _WIN32
// No mkdtemp: random names until one is new.
TempFolder::TempFolder() {
  // Up to 100 random names are tried. create_directory returns false when the name already exists,
  // and after 100 taken names the constructor throws.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dunra-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(folder)) {
      // The path ends in a backslash here, so operator/ joins names with the system's separator.
      path_ = folder.string() + "\\";
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}
#else
TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dunra-test-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a modifiable
  // string.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder");
  }
  path_ = pattern + "/";
}
#endif

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Errors are ignored so that the destructor never throws, even when a test has already removed
  // the folder or left something in it that cannot be removed.
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names;
  // directory_iterator leaves out "." and "..", and the sort makes the order independent of the
  // file system.
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void TempFolder::Write(const std::string& name, const std::vector<uint8_t>& content) const {
  // trunc replaces any earlier content. A failed write shows only in the stream state, which flush
  // reports.
  std::ofstream out(path_ + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(content.data()),
            static_cast<std::streamsize>(content.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path_ + name);
}

void TempFolder::Write(const std::string& name, const std::string& content) const {
  Write(name, std::vector<uint8_t>(content.begin(), content.end()));
}

std::vector<uint8_t> TempFolder::Read(const std::string& name) const {
  // The file is opened at its end so that tellg gives the size; it is then rewound and read in one
  // call.
  std::ifstream in(path_ + name, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("cannot read " + path_ + name);
  std::vector<uint8_t> content(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(content.data()), static_cast<std::streamsize>(content.size()));
  // A short read also fails the stream, so a file that shrank in between throws.
  if (!in) throw std::runtime_error("cannot read " + path_ + name);
  return content;
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  // A stream that failed to open makes this insertion copy nothing without throwing, so content
  // stays empty.
  content << in.rdbuf();
  return content.str();
}

}  // namespace dunra
