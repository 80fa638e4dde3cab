// The codec's throughput on each kernel path this processor runs, in MB/s
// of content (10^6 bytes), for builds without Google Benchmark (Windows).
// Every path is first checked against the readable codec.
//
//   codec_timing BINARY   (a file of 1.5 MB or more to take machine code from)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_inputs.h"
#include "codec/rle_fast.h"
#include "codec/rle_header.h"
#include "codec/rle_reference.h"

namespace dunra::bench {
namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// Best of five rounds of at least 0.1 s each, in MB/s.
template <typename Run>
double Throughput(size_t bytes, Run run) {
  double best = 0;
  for (int round = 0; round < 5; ++round) {
    int64_t calls = 0;
    const Clock::time_point start = Clock::now();
    Clock::duration spent{};
    do {
      run();
      ++calls;
      spent = Clock::now() - start;
    } while (spent < std::chrono::milliseconds(100));
    const double seconds = std::chrono::duration<double>(spent).count();
    best = std::max(best, static_cast<double>(bytes) * calls / seconds / 1e6);
  }
  return best;
}

int Main(int argc, char** argv) {
  const std::string binary = argc > 1 ? argv[1] : argv[0];
  std::printf("kernel chosen at run time: %s\n", fast::CodecPathName(fast::BestCodecPath()));
  std::printf("%-13s %-9s %10s %10s\n", "content", "path", "encode", "decode");
  for (const BenchInput& input : MakeBenchInputs(binary)) {
    const Bytes& content = input.content;
    const int32_t n = static_cast<int32_t>(content.size());
    const Bytes file = EncodeFile(content, {'b', 'i', 'n'});
    const FileParts parts = SplitFile(file);
    Bytes header(kHeaderBufferSize), literals(content.size() + 1), out(content.size() + 1);
    for (fast::CodecPath path : fast::kAllCodecPaths) {
      if (!fast::IsSupported(path)) continue;
      const EncodedLengths got =
          fast::EncodeRunLength(content.data(), n, header.data(), literals.data(), path);
      const Bytes encoded = [&] {
        Bytes whole(header.begin(), header.begin() + kHeaderSize + got.control_length);
        whole.insert(whole.end(), literals.begin(), literals.begin() + got.literal_count);
        return whole;
      }();
      // Header bytes 0-7 are the caller's to fill; compare the streams.
      if (!std::equal(encoded.begin() + kHeaderSize, encoded.end(), file.begin() + kHeaderSize,
                      file.end()) ||
          fast::DecodeStreams(parts.header_and_control, parts.literals, path).content != content) {
        std::fprintf(stderr, "%s: the %s path differs from the readable codec\n",
                     input.name.c_str(), fast::CodecPathName(path));
        return 1;
      }
      const double encode = Throughput(content.size(), [&] {
        fast::EncodeRunLength(content.data(), n, header.data(), literals.data(), path);
      });
      const double decode = Throughput(content.size(), [&] {
        fast::DecodeStreamsInto(parts.header_and_control, parts.literals, out, path);
      });
      std::printf("%-13s %-9s %10.0f %10.0f\n", input.name.c_str(), fast::CodecPathName(path),
                  encode, decode);
    }
  }
  return 0;
}

}  // namespace
}  // namespace dunra::bench

int main(int argc, char** argv) { return dunra::bench::Main(argc, argv); }
