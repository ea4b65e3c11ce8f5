// Kills the save victim with SIGKILL at random moments while it saves, and after every kill checks that
// each file is one of the two versions, byte for byte, and that loading the folder gives one of them.
// Usage: kill_during_save VICTIM RUNS [SEED]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "records/settings_file.h"
#include "records/table_file.h"
#include "two_versions.h"

using namespace zanbo;
using namespace zanbo::reliability;

namespace {

unsigned long seed_used = 0;

[[noreturn]] void fail(int run, const std::string& what) {
  std::fprintf(stderr, "FAIL in run %d (seed %lu): %s\n", run, seed_used, what.c_str());
  std::exit(1);
}

// Which version the file's bytes are exactly, or -1.
int bytes_version(const QString& path, QByteArray (*image)(int)) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = f.readAll();
  for (int v = 0; v < 2; ++v)
    if (bytes == image(v)) return v;
  return -1;
}

// Starts the victim on `dir` and returns its pid once it says it is ready to save; -1 when it did not.
pid_t start_victim(const char* victim, const QString& dir, int& status_out) {
  int out[2];
  if (pipe(out) != 0) return -1;
  const std::string d = dir.toStdString();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl(victim, victim, d.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  char buf[8] = {};
  pollfd p{out[0], POLLIN, 0};
  const bool ready = poll(&p, 1, 10000) == 1 && read(out[0], buf, 6) == 6 && std::string(buf, 6) == "ready\n";
  close(out[0]);
  if (!ready) {
    kill(pid, SIGKILL);
    waitpid(pid, &status_out, 0);
    return -1;
  }
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s VICTIM RUNS [SEED]\n", argv[0]);
    return 2;
  }
  const char* victim = argv[1];
  const int runs = std::atoi(argv[2]);
  seed_used = argc > 3 ? std::stoul(argv[3]) : std::random_device{}();
  std::mt19937_64 rnd(seed_used);
  // Log-uniform from 1 µs to 20 ms: a save of both files takes a few ms here, so kills land before,
  // inside and between the two saves and at every step of each.
  std::uniform_real_distribution<double> log_delay(0.0, std::log(20000.0));

  QTemporaryDir tmp;
  if (!tmp.isValid()) fail(0, "no temporary folder");
  const QDir dir(tmp.path());
  if (std::system((std::string(victim) + " '" + tmp.path().toStdString() + "' --init").c_str()) != 0)
    fail(0, "the victim could not write the first versions");

  std::map<std::string, int> outcomes;
  int strays_seen = 0, kills_leaving_strays = 0;
  for (int run = 1; run <= runs; ++run) {
    const int table_before = bytes_version(dir.filePath(table_name), table_image);
    const int settings_before = bytes_version(dir.filePath(settings_name), settings_image);
    int status = 0;
    const pid_t pid = start_victim(victim, tmp.path(), status);
    if (pid < 0)
      fail(run, "the victim did not get ready (status " + std::to_string(status) +
                    "; 3 means it loaded something that is neither version)");
    const auto delay = std::chrono::microseconds(static_cast<long>(std::exp(log_delay(rnd))));
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
      fail(run, "the victim ended on its own before the kill, status " + std::to_string(status));

    const int table_v = bytes_version(dir.filePath(table_name), table_image);
    const int settings_v = bytes_version(dir.filePath(settings_name), settings_image);
    if (table_v < 0) fail(run, "winzanbo.tbl is neither version whole");
    if (settings_v < 0) fail(run, "winzanbo.ini is neither version whole");
    if (QFileInfo(dir.filePath(table_name)).size() != table_bytes_size) fail(run, "winzanbo.tbl is not 330 bytes");
    // What the program would see at its next start, temporary files of the killed save included.
    if (version_of(load_winners(dir.filePath(table_name)).winners) != table_v)
      fail(run, "load_winners disagrees with the table's bytes");
    if (version_of(read_settings(dir.filePath(settings_name))) != settings_v)
      fail(run, "read_settings disagrees with the settings' bytes");
    // A kill between the link of a finished temporary file and its rename leaves it under a name of
    // its own; they stay, so every later load and save runs beside them too.
    const auto strays = static_cast<int>(
        dir.entryList({table_name + ".*", settings_name + ".*"}, QDir::Files | QDir::Hidden).size());
    if (strays > strays_seen) ++kills_leaving_strays;
    strays_seen = strays;

    const std::string key = std::string("table ") + (table_v == table_before ? "old" : "new") + ", ini " +
                            (settings_v == settings_before ? "old" : "new");
    ++outcomes[key];
  }
  std::printf("%d kills, seed %lu: every file whole and one of its two versions\n", runs, seed_used);
  for (const auto& [what, n] : outcomes) std::printf("  %-24s %d\n", what.c_str(), n);
  std::printf("  kills that left a temporary file beside them: %d\n", kills_leaving_strays);
  return 0;
}
