#pragma once
// The start-up's question to the session bus, asked before the first window: Qt's accessibility
// waits for that bus on the thread that paints, so a bus that accepts and never answers (a stopped
// daemon) would hold the window back for ever. Asked first, with a deadline; a bus that stays
// silent turns accessibility off for this run, and the game plays without it.
#include <chrono>
#include <memory>

namespace zanbo {

class bus_check {
 public:
  // Starts asking: on a thread of its own when `own_thread`, so the answer comes while the
  // application is made; otherwise (or when no thread can be had) `settle` asks on this one. A bus
  // that has not answered `answer_within` from now is taken for one that never will.
  bus_check(bool own_thread, std::chrono::milliseconds answer_within);
  ~bus_check();
  bus_check(const bus_check&) = delete;
  bus_check& operator=(const bus_check&) = delete;

  // Before the first widget: waits for the answer, never past the deadline. When the bus did not
  // answer in time, Qt is pointed at a bus that refuses at once (so its accessibility stays off,
  // and the programs the game starts do not wait either), and the error output says so, once.
  // True when accessibility goes on as usual.
  bool settle();

 private:
  struct asking;
  std::shared_ptr<asking> asking_;
};

}  // namespace zanbo
