#pragma once
// A process of the test's own that holds a lock until the test ends it, for the tests of the table's
// lock: started from a command line that prints "locked" once it holds. It leads a process group of
// its own (flock(1) runs its command as a child), and the whole group ends with it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

namespace zanbo::test {

class lock_holder_process {
 public:
  explicit lock_holder_process(const QStringList& line) {
    p_.setChildProcessModifier([] { ::setpgid(0, 0); });
    p_.start(line.first(), line.mid(1));
    EXPECT_TRUE(p_.waitForReadyRead(10000)) << "the holder did not start: " << line.join(u' ').toStdString();
    EXPECT_EQ(p_.readLine().trimmed(), "locked");
  }
  ~lock_holder_process() { end(); }
  lock_holder_process(const lock_holder_process&) = delete;
  lock_holder_process& operator=(const lock_holder_process&) = delete;

  // Ends the whole group and returns once it is gone: flock(1)'s command holds the lock as well, and
  // may outlive flock itself by a moment.
  void end() {
    if (p_.state() == QProcess::NotRunning) return;
    const auto group = static_cast<pid_t>(p_.processId());
    ::kill(-group, SIGKILL);
    p_.waitForFinished(10000);
    QDeadlineTimer deadline(10000);
    while (::kill(-group, 0) == 0 && !deadline.hasExpired()) QThread::msleep(1);
  }

 private:
  QProcess p_;
};

// flock(1) holding `object` (a file or a folder), as anyone who can read the folder may:
// `flock winzanbo.tbl.lock sleep …`.
inline QStringList flock_on(const QString& object) {
  return {QStringLiteral("flock"), object, QStringLiteral("sh"), QStringLiteral("-c"),
          QStringLiteral("echo locked; exec sleep 60")};
}

}  // namespace zanbo::test
