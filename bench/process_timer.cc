// Runs one command and prints what it cost as a whole process:
// "<cpu microseconds> <wall microseconds> <peak resident KiB> <exit status>".
// The command's own output goes to /dev/null, or with --pipe into a pipe
// that this program drains (its own reading is not counted). getrusage
// gives CPU time in microseconds, where /usr/bin/time rounds to
// hundredths of a second.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

long long Microseconds(const timeval& t) {
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec;
}

long long NowMicroseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace

int main(int argc, char** argv) {
  const bool to_pipe = argc > 1 && std::strcmp(argv[1], "--pipe") == 0;
  char** command = argv + 1 + (to_pipe ? 1 : 0);
  if (*command == nullptr) {
    std::fprintf(stderr, "usage: process_timer [--pipe] COMMAND [ARG...]\n");
    return 2;
  }
  int pipe_fds[2] = {-1, -1};
  if (to_pipe && pipe(pipe_fds) != 0) {
    std::perror("process_timer: pipe");
    return 2;
  }
  const long long start = NowMicroseconds();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("process_timer: fork");
    return 2;
  }
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(to_pipe ? pipe_fds[1] : null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (to_pipe) {
      close(pipe_fds[0]);
      close(pipe_fds[1]);
    }
    execvp(command[0], command);
    _exit(127);
  }
  if (to_pipe) {
    close(pipe_fds[1]);
    static char sink[1 << 16];
    while (read(pipe_fds[0], sink, sizeof sink) > 0) {
    }
    close(pipe_fds[0]);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) {
    std::perror("process_timer: wait4");
    return 2;
  }
  const long long wall = NowMicroseconds() - start;
  const long long cpu = Microseconds(usage.ru_utime) + Microseconds(usage.ru_stime);
  std::printf("%lld %lld %ld %d\n", cpu, wall, usage.ru_maxrss,
              WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return 0;
}
