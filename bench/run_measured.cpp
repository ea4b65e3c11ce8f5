// run_measured [--settled SECONDS] PROGRAM [ARGS...]: runs PROGRAM and prints, after its own output,
// the whole-process figures as key=value lines: wall time from just before the start to its exit,
// peak resident memory, CPU time. The clock reading taken just before the start is handed to
// PROGRAM in ZANBO_BENCH_T0_NS (CLOCK_MONOTONIC, ns), so it can say when its first frame came.
//
// With --settled, PROGRAM says "ready" on a line of its own once it stands in the state to measure;
// from then on, for SECONDS, every thread's wake-ups (voluntary and involuntary context switches) and
// time on a CPU (schedstat, ns) are counted from outside, then PROGRAM is told to quit by a line on
// its stdin.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace {

std::int64_t monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

double ms(const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; }

struct thread_counts {
  std::string name;
  long long switches = 0;     // voluntary + involuntary
  long long involuntary = 0;  // of them, taken away by the scheduler (a loaded machine's share)
  long long cpu_ns = 0;
};

// Every thread of `pid` now, by thread id.
std::map<long, thread_counts> threads_of(pid_t pid) {
  std::map<long, thread_counts> out;
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return out;
  while (const dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    thread_counts c;
    std::ifstream status(dir + "/" + e->d_name + "/status");
    if (!status.is_open()) continue;  // ended meanwhile
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("Name:", 0) == 0) c.name = line.substr(line.find_first_not_of(" \t", 5));
      const long long n = std::atoll(line.c_str() + line.find(':') + 1);
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) c.switches += n;
      if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        c.switches += n;
        c.involuntary += n;
      }
    }
    std::ifstream sched(dir + "/" + e->d_name + "/schedstat");
    sched >> c.cpu_ns;
    out[std::atol(e->d_name)] = c;
  }
  closedir(d);
  return out;
}

// Lines of the program's output, passed on; true once "ready" came.
bool pass_on_until_ready(FILE* from) {
  char line[4096];
  while (std::fgets(line, sizeof line, from) != nullptr) {
    if (std::strcmp(line, "ready\n") == 0) return true;
    std::fputs(line, stdout);
  }
  return false;
}

void measure(pid_t pid, int seconds) {
  const auto before = threads_of(pid);
  const std::int64_t t0 = monotonic_ns();
  timespec span{seconds, 0};
  while (nanosleep(&span, &span) != 0) {
  }
  const auto after = threads_of(pid);
  const std::int64_t t1 = monotonic_ns();
  long long switches = 0, involuntary = 0, cpu_ns = 0;
  std::map<std::string, long long> by_name;  // which threads woke
  for (const auto& [tid, now] : after) {
    const auto it = before.find(tid);
    const thread_counts then = it == before.end() ? thread_counts{} : it->second;
    switches += now.switches - then.switches;
    involuntary += now.involuntary - then.involuntary;
    cpu_ns += now.cpu_ns - then.cpu_ns;
    std::string key;
    for (const char ch : now.name) key += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    by_name[key] += now.switches - then.switches;
  }
  const double wall_s = double(t1 - t0) / 1e9;
  std::printf("settled_seconds=%.3f\n", wall_s);
  std::printf("threads=%zu\n", after.size());
  std::printf("wakeups=%lld\n", switches);
  std::printf("wakeups_per_second=%.3f\n", double(switches) / wall_s);
  std::printf("involuntary_per_second=%.3f\n", double(involuntary) / wall_s);
  std::printf("cpu_ns=%lld\n", cpu_ns);
  for (const auto& [name, n] : by_name) std::printf("wakeups_of_%s=%lld\n", name.c_str(), n);
  std::printf("cpu_percent_of_core=%.5f\n", 100.0 * double(cpu_ns) / double(t1 - t0));
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  int settled = 0;
  if (argc > 2 && std::strcmp(argv[1], "--settled") == 0) {
    settled = std::atoi(argv[2]);
    first = 3;
  }
  if (argc <= first || (first == 3 && settled <= 0)) {
    std::fprintf(stderr, "usage: %s [--settled SECONDS] PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  int out_pipe[2] = {-1, -1}, in_pipe[2] = {-1, -1};
  if (settled > 0 && (pipe(out_pipe) != 0 || pipe(in_pipe) != 0)) {
    std::perror("pipe");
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
    if (settled > 0) {
      dup2(out_pipe[1], STDOUT_FILENO);
      dup2(in_pipe[0], STDIN_FILENO);
      for (const int fd : {out_pipe[0], out_pipe[1], in_pipe[0], in_pipe[1]}) close(fd);
    }
    execv(argv[first], argv + first);
    std::perror("exec");
    _exit(127);
  }
  if (settled > 0) {
    close(out_pipe[1]);
    close(in_pipe[0]);
    signal(SIGPIPE, SIG_IGN);
    FILE* from = fdopen(out_pipe[0], "r");
    if (pass_on_until_ready(from)) {
      measure(pid, settled);
    } else {
      std::printf("never_ready=1\n");
    }
    // Quit: a line, then the end of the pipe.
    if (write(in_pipe[1], "quit\n", 5) < 0) std::perror("write");
    close(in_pipe[1]);
    char line[4096];
    while (std::fgets(line, sizeof line, from) != nullptr) std::fputs(line, stdout);
    std::fclose(from);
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
