// Encodes one of the benchmark's contents a fixed number of times on one
// path: the same work on every run, for an instruction counter. Timings on
// a shared machine wander; instruction counts do not. For example
//
//   valgrind --tool=callgrind --toggle-collect='dunra::fast::EncodeRunLength*'
//       codec_encode_count avx2 runs_of_3 5
//
// (one command). Valgrind knows no AVX-512, so avx2 is the widest path it
// counts.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_inputs.h"
#include "codec/rle_fast.h"
#include "codec/rle_header.h"

#ifndef DUNRA_BENCH_BINARY
#define DUNRA_BENCH_BINARY "/proc/self/exe"
#endif

int main(int argc, char** argv) {
  using dunra::fast::CodecPath;
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s portable|avx2|avx512 INPUT ITERATIONS\n", argv[0]);
    return 2;
  }
  CodecPath path = CodecPath::kPortable;
  bool known_path = false;
  for (CodecPath p : dunra::fast::kAllCodecPaths) {
    if (std::string_view(dunra::fast::CodecPathName(p)) == argv[1]) {
      path = p;
      known_path = true;
    }
  }
  if (!known_path || !dunra::fast::IsSupported(path)) {
    std::fprintf(stderr, "%s: no such path here\n", argv[1]);
    return 2;
  }
  const int iterations = std::atoi(argv[3]);
  for (const dunra::bench::BenchInput& input : dunra::bench::MakeBenchInputs(DUNRA_BENCH_BINARY)) {
    if (input.name != argv[2]) continue;
    const auto n = static_cast<int32_t>(input.content.size());
    std::vector<uint8_t> header(dunra::kHeaderBufferSize), literals(input.content.size() + 1);
    long long control_bytes = 0;
    for (int i = 0; i < iterations; ++i) {
      control_bytes += dunra::fast::EncodeRunLength(input.content.data(), n, header.data(),
                                                    literals.data(), path)
                           .control_length;
    }
    std::printf("%s %s: %d bytes, %lld control bytes in all\n", argv[1], argv[2], n, control_bytes);
    return 0;
  }
  std::fprintf(stderr, "%s: no such input\n", argv[2]);
  return 2;
}
