#include "window/presentation/help_launcher.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "window/presentation/ended_child.h"

namespace zanbo {

QStringList help_search_dirs() {
  QStringList dirs{QDir::currentPath()};
  if (QCoreApplication::instance()) dirs << QCoreApplication::applicationDirPath();
#ifdef ZANBO_DATA_DIR
  dirs << QStringLiteral(ZANBO_DATA_DIR);
#endif
  return dirs;
}

namespace {

pid_t viewer = 0;
bool viewer_watched = false;   // collected the moment it ends
std::vector<pid_t> sent_end;   // unwatched viewers sent their end and not yet collected

// Collects the unwatched viewers sent their end that have ended; none is waited for.
void collect_sent_end() {
  std::erase_if(sent_end, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Set in the child between fork and exec, so only async-signal-safe calls.
[[noreturn]] void become_viewer(char* const* argv, pid_t game) {
  // Ended with the game, however the game ends; a game already gone gets no viewer.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != game) ::_exit(127);
#if !defined(__SANITIZE_ADDRESS__)
  // (AddressSanitizer reserves terabytes of address space up front: there the CPU limit alone holds.)
  const rlimit memory{help_memory_bytes, help_memory_bytes};
  ::setrlimit(RLIMIT_AS, &memory);
#endif
  const rlimit cpu{help_cpu_seconds, help_cpu_seconds + 5};
  ::setrlimit(RLIMIT_CPU, &cpu);
  // None of the game's files, locks or connections go with it, and it hears signals afresh.
  ::close_range(3, ~0U, 0);
  for (int s = 1; s < NSIG; ++s) ::signal(s, SIG_DFL);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execv(argv[0], argv);
  ::_exit(127);
}

}  // namespace

QString help_viewer_program() {
  const QString name = QStringLiteral("winzanbo-help");
  QStringList places;
  if (QCoreApplication::instance()) places << QCoreApplication::applicationDirPath();
#ifdef ZANBO_HELPER_DIR
  places << QStringLiteral(ZANBO_HELPER_DIR);
#endif
  for (const QString& place : places) {
    const QFileInfo program(QDir(place).filePath(name));
    if (program.isFile() && program.isExecutable()) return program.absoluteFilePath();
  }
  return {};
}

bool show_help(const QString& name) {
  end_help();
  const QString program = help_viewer_program();
  if (program.isEmpty()) {
    std::fputs("winzanbo: the help viewer winzanbo-help is not installed\n", stderr);
    return false;
  }
  // Everything the child needs is made before the fork: after it, no memory is allocated.
  std::vector<std::string> words{QFile::encodeName(program).toStdString(), QFile::encodeName(name).toStdString()};
  for (const QString& dir : help_search_dirs()) words.push_back(QFile::encodeName(dir).toStdString());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t game = ::getpid();
  // The game's signal handlers must not run in the child before it drops them.
  sigset_t all, before;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  const pid_t pid = ::fork();
  if (pid == 0) become_viewer(argv.data(), game);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (pid < 0) {
    std::perror("winzanbo: the help viewer could not be started");
    return false;
  }
  viewer = pid;
  // Collected the moment it ends, by itself or by end_help, so that it lingers as no zombie.
  viewer_watched = collect_when_ended(pid, [pid] {
    if (viewer == pid) viewer = 0;
  });
  if (QCoreApplication* app = QCoreApplication::instance()) {
    static bool hooked = false;
    if (!std::exchange(hooked, true)) QObject::connect(app, &QCoreApplication::aboutToQuit, app, end_help);
  }
  return true;
}

pid_t help_viewer_pid() {
  collect_sent_end();
  if (viewer > 0 && !viewer_watched && ::waitpid(viewer, nullptr, WNOHANG) != 0) viewer = 0;  // it ended by itself
  return viewer;
}

void end_help() {
  if (help_viewer_pid() <= 0) return;
  ::kill(viewer, SIGKILL);
  if (!viewer_watched) sent_end.push_back(viewer);
  viewer = 0;
  collect_sent_end();
}

}  // namespace zanbo
