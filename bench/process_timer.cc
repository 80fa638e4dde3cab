// Runs one command and prints what it cost as a whole process:
// "<cpu microseconds> <wall microseconds> <peak resident KiB> <exit status>".
// The command's own output goes to /dev/null. getrusage gives CPU time in
// microseconds, where /usr/bin/time rounds to hundredths of a second.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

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
  if (argc < 2) {
    std::fprintf(stderr, "usage: process_timer COMMAND [ARG...]\n");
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
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(argv[1], argv + 1);
    _exit(127);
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
