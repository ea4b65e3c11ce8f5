// run_measured PROGRAM [ARGS...]: runs PROGRAM and prints, after its own output, the whole-process
// figures as key=value lines: wall time from just before the start to its exit, peak resident
// memory, CPU time. The clock reading taken just before the start is handed to PROGRAM in
// ZANBO_BENCH_T0_NS (CLOCK_MONOTONIC, ns), so it can say when its first frame came.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::int64_t monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

double ms(const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  std::fflush(stdout);
  const std::int64_t t0 = monotonic_ns();
  setenv("ZANBO_BENCH_T0_NS", std::to_string(t0).c_str(), 1);
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 2;
  }
  if (pid == 0) {
    execv(argv[1], argv + 1);
    std::perror("exec");
    _exit(127);
  }
  int status = 0;
  rusage u{};
  if (wait4(pid, &status, 0, &u) != pid) {
    std::perror("wait4");
    return 2;
  }
  const std::int64_t t1 = monotonic_ns();
  std::printf("wall_ms=%.3f\n", double(t1 - t0) / 1e6);
  std::printf("maxrss_kb=%ld\n", u.ru_maxrss);
  std::printf("cpu_ms=%.3f\n", ms(u.ru_utime) + ms(u.ru_stime));
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("exit=%d\n", code);
  return code;
}
