// Writes the whole-process benchmark's inputs into a folder: the codec
// benchmark's contents as files, and a batch of small text files.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_inputs.h"

namespace {

// Writes size bytes to path, replacing any existing file. It returns false if opening or writing
// left the stream failed.
bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_process_inputs FOLDER SMALL_FILES\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int small_files = std::stoi(argv[2]);
  std::vector<dunra::bench::BenchInput> inputs = dunra::bench::MakeBenchInputs(DUNRA_BENCH_BINARY);
  // Points at the text input's content, which later supplies the small files.
  const std::vector<uint8_t>* text = nullptr;
  for (const auto& input : inputs) {
    if (input.name == "text") text = &input.content;
    if (!WriteFile(folder + "/" + input.name + ".bin", input.content.data(),
                   input.content.size())) {
      std::perror(input.name.c_str());
      return 1;
    }
    std::printf("%s.bin %zu bytes: %s\n", input.name.c_str(), input.content.size(),
                input.origin.c_str());
  }
  constexpr size_t kSmallSize = 2048;
  // No small files are written when there is no text input. The small subfolder must already
  // exist, since ofstream does not create folders.
  for (int i = 0; text != nullptr && i < small_files; ++i) {
    // Offsets step by 7919 bytes modulo (text size - 2048), so each 2048-byte window lies inside
    // the text. For example, file 3 starts at byte 23,757 when the text is longer than that.
    const size_t offset = (static_cast<size_t>(i) * 7919) % (text->size() - kSmallSize);
    const std::string path = folder + "/small/f" + std::to_string(i) + ".txt";
    if (!WriteFile(path, text->data() + offset, kSmallSize)) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
