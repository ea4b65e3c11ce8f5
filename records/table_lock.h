#pragma once
// The lock that games in one folder take around each read-merge-write of the winners' table. The
// kernel keeps it (flock): it goes with its holder's last descriptor, so a game that crashed or was
// killed holds nothing, and no time stamp decides. Two objects are locked, always in this order: the
// lock file (the table's name with ".lock" added, made readable by everyone whatever the maker's
// umask) and the folder. Every game can lock the folder whatever its rights on the lock file, so
// games of players with different umasks and rights always meet there; the lock file is what games
// that lock only one of the two hold. A name that cannot hold a lock (a directory, a link, a FIFO
// there, or no lock file can be made in the folder) leaves the folder alone to be locked; a game
// short of descriptors for the step holds the lock file alone.
#include <QString>

#include "files/regular_file.h"

namespace zanbo {

class table_lock {
 public:
  // How long a live holder is waited for: longer than a save takes on the slowest disk we know
  // (an fsync of seconds). A holder that is stopped is not waited for: it will not finish.
  static constexpr int live_holder_wait_ms = 10000;
  // What a step under the lock opens besides it: the folder its table's name is walked to, and the
  // table (or the new file beside it).
  static constexpr int descriptors_for_the_step = 2;
  // All the step holds at once: the lock file, the folder's lock, and the step's own.
  static constexpr int descriptors_with_the_step = 2 + descriptors_for_the_step;

  // Why the lock was not had.
  enum class refusal {
    none,        // it is held
    busy,        // somebody holds it (for longer than the wait)
    stopped,     // its holder is stopped and will not let go
    impossible,  // neither the lock file nor the folder could be locked; error() says why
  };

  // Takes the lock beside the table that `table_path` names, where its links lead, waiting for a live
  // holder up to `wait_ms` (0: one try that never waits).
  static table_lock take(const QString& table_path, int wait_ms = live_holder_wait_ms);

  table_lock(table_lock&&) = default;
  table_lock& operator=(table_lock&&) = delete;
  ~table_lock();

  bool held() const { return file_.is_open() || folder_.is_open(); }
  refusal refused() const { return refused_; }
  // The errno that made the lock impossible (EMFILE when no descriptor was left, ...).
  int error() const { return error_; }

 private:
  table_lock() = default;

  file_descriptor file_;    // the lock file, locked; nothing when it could not be had
  file_descriptor folder_;  // the folder, locked; nothing when it cannot be opened
  QString made_;            // the lock file this game made, removed again while it is still held
  refusal refused_ = refusal::none;
  int error_ = 0;
};

}  // namespace zanbo
