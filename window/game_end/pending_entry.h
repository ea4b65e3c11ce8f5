#pragma once
// An entry of this game's that another holder of the winners' table's lock holds back (another game in
// the middle of its save, or anyone who can read the folder and holds the lock): the step is taken
// again from the event loop until it lands, so the window never waits for the lock and the game goes
// on meanwhile.
#include <QObject>
#include <QString>
#include <QTimer>

namespace zanbo {

class winners_store;

class pending_entry final : public QObject {
  Q_OBJECT

 public:
  // How often the lock is tried again: soon enough to land as the lock comes free, at the cost of an
  // open and a flock.
  static constexpr int retry_ms = 50;

  explicit pending_entry(winners_store& winners, QObject* parent = nullptr);

  // Tries again from now on when the last step left an entry waiting for the lock.
  void follow();

 signals:
  // A later step has changed what waits: the entry landed, or waits now for something else.
  void settled();

 private:
  void retry();

  winners_store& winners_;
  QTimer timer_;
};

// What the table dialog says of an entry that is not in the file yet, and why; empty when none waits.
QString waiting_notice(const winners_store& winners);

}  // namespace zanbo
