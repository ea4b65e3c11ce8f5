#pragma once
// A move turn that can stop at a removal and go on from there later: a coroutine that the game starts
// on a press, that the clock resumes after the last removal frame, and that a new game, a game end or
// the program's close simply destroys.
#include <coroutine>
#include <exception>
#include <utility>

namespace zanbo {

class turn {
 public:
  struct promise_type {
    bool fills_board = false;  // the turn placed the 81st ball: the game end follows it

    turn get_return_object() { return turn(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    // Kept after the end so its owner can read how it ended; the owner destroys it.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_value(bool full) noexcept { fills_board = full; }
    void unhandled_exception() noexcept { std::terminate(); }
  };

  turn() = default;
  turn(turn&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  turn& operator=(turn&& other) noexcept {
    if (this != &other) {
      drop();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  turn(const turn&) = delete;
  turn& operator=(const turn&) = delete;
  ~turn() { drop(); }

  bool pending() const { return handle_ && !handle_.done(); }  // suspended at a removal
  bool finished() const { return handle_ && handle_.done(); }
  bool fills_board() const { return handle_.promise().fills_board; }
  void resume() { handle_.resume(); }
  // Destroys the frame wherever it stands; nothing of the turn runs any more.
  void drop() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  explicit turn(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace zanbo
