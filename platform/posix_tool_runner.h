// ToolRunner that spawns the program found on PATH.
#ifndef DUNRA_PLATFORM_POSIX_TOOL_RUNNER_H_
#define DUNRA_PLATFORM_POSIX_TOOL_RUNNER_H_

#include "platform/tool_runner.h"

namespace dunra {

class PosixToolRunner : public ToolRunner {
 public:
  ToolResult Run(const std::vector<std::string>& argv) override;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_POSIX_TOOL_RUNNER_H_
