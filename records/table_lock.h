#pragma once
// The lock that games in one folder take around each read-merge-write of the winners' table. The
// kernel keeps it (flock on the table's name with ".lock" added): it goes with its holder's last
// descriptor, so a game that crashed or was killed holds nothing, and no time stamp decides. A name
// that cannot hold a lock (a directory, a link, a FIFO there, or no lock file can be made in the
// folder) leaves the folder itself to be locked.
#include <QString>

#include "files/regular_file.h"

namespace zanbo {

class table_lock {
 public:
  // How long a live holder is waited for: longer than a save takes on the slowest disk we know
  // (an fsync of seconds). A holder that is stopped is not waited for: it will not finish.
  static constexpr int live_holder_wait_ms = 10000;

  // Takes the lock beside `table_path`, waiting for a live holder up to `wait_ms`.
  static table_lock take(const QString& table_path, int wait_ms = live_holder_wait_ms);

  table_lock(table_lock&&) = default;
  table_lock& operator=(table_lock&&) = delete;
  ~table_lock();

  bool held() const { return fd_.is_open(); }

 private:
  table_lock() = default;

  file_descriptor fd_;
  QString made_;  // the lock file this game made, removed again when the lock is let go
};

}  // namespace zanbo
