// What the process sets up for itself, each case in a child process of its own: a write that
// cannot be made (past `ulimit -f`, into a closed pipe) fails instead of ending the game, while the
// programs it starts get the default back; and where a limit asks for it, the one painting thread
// that every fill of Qt's waits for.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSemaphore>
#include <QThreadPool>
#include <cerrno>
#include <functional>
#include <string>
#include <thread>

#include "window/process/process_setup.h"
#include "window/process/start_room.h"

namespace zanbo::testing {
namespace {

// The status of `body` run in a child process.
int status_of(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

struct failed_write {
  const char* what;
  int signal;
  std::function<int()> write_one;  // 0 when the write failed with the error it should
};

TEST(failed_writes, fail_and_the_game_goes_on_while_its_children_get_the_default) {
  char name[] = "/tmp/zanbo-writes-XXXXXX";
  ASSERT_NE(::mkdtemp(name), nullptr);
  const std::string file = std::string(name) + "/big";
  const failed_write cases[] = {
      {"past the file-size limit", SIGXFSZ,
       [&file] {
         const rlimit small{4096, 4096};
         ::setrlimit(RLIMIT_FSIZE, &small);
         const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
         static char bytes[8192];
         ::write(fd, bytes, sizeof bytes);  // the first 4096 bytes go
         return ::write(fd, bytes, sizeof bytes) < 0 && errno == EFBIG ? 0 : 1;
       }},
      {"into a closed pipe", SIGPIPE,
       [] {
         int p[2];
         if (::pipe(p) != 0) return 2;
         ::close(p[0]);
         return ::write(p[1], "x", 1) < 0 && errno == EPIPE ? 0 : 1;
       }},
  };
  for (const failed_write& c : cases) {
    SCOPED_TRACE(c.what);
    const int status = status_of([&c] {
      keep_going_on_failed_writes();
      return c.write_one();
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status)) : "the write did not fail");
    // A program the game starts meets the same signal with its default action.
    const int child = status_of([&c] {
      keep_going_on_failed_writes();
      const std::string kill = "kill -" + std::to_string(c.signal) + " $$";
      ::execl("/bin/sh", "sh", "-c", kill.c_str(), static_cast<char*>(nullptr));
      return 127;
    });
    EXPECT_TRUE(WIFSIGNALED(child) && WTERMSIG(child) == c.signal) << "the started program kept a handler";
  }
  std::system(("rm -rf '" + std::string(name) + "'").c_str());
}

TEST(painting_thread, one_is_made_at_once_and_every_fill_waits_for_it) {
  const int status = status_of([] {
    const int before = running_threads();
    if (!keep_a_painting_thread() || running_threads() != before + 1) return 1;
    // A fill split eight ways, as Qt's painter splits one: the parts queue for the one thread.
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore parts;
    for (int i = 0; i < 8; ++i) {
      pool->start([&parts] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        parts.release();
      });
    }
    if (running_threads() != before + 1) return 2;
    parts.acquire(8);
    return running_threads() == before + 1 ? 0 : 3;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no thread made, 2: more made for a fill, 3: not kept";
}

}  // namespace
}  // namespace zanbo::testing
