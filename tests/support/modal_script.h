#pragma once
// Answers the modal windows a test expects, one step per window in the order they open, from a 10 ms
// timer (a modal exec() only returns to the test once its window has closed). A window no step was
// left for, a window still open two seconds after its step, and a step whose window never opened each
// fail the test; the first two are closed so the test goes on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zanbo::testing {

class modal_script {
 public:
  using step = std::function<void(QWidget*)>;

  explicit modal_script(std::vector<step> steps = {}) : steps_(steps.begin(), steps.end()) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(10);
  }
  ~modal_script() { EXPECT_TRUE(steps_.empty()) << steps_.size() << " expected window(s) never opened"; }
  modal_script(const modal_script&) = delete;
  modal_script& operator=(const modal_script&) = delete;

  // One more window expected after those already scripted.
  void then(step s) { steps_.push_back(std::move(s)); }
  int seen() const { return seen_; }
  bool done() const { return steps_.empty(); }

 private:
  void poll() {
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr) return;
    for (const auto& h : handled_) {
      if (h.data() != w) continue;
      // Answered before: a step still running (a nested window's exec) holds it legitimately.
      if (running_ > 0) return;
      if (!open_since_.isValid()) open_since_.start();
      if (open_since_.elapsed() > 2000) {
        ADD_FAILURE() << "window \"" << w->windowTitle().toStdString() << "\" left open after its step";
        dismiss(w);
      }
      return;
    }
    open_since_.invalidate();
    handled_.push_back(w);
    ++seen_;
    if (steps_.empty()) {
      ADD_FAILURE() << "unexpected window \"" << w->windowTitle().toStdString() << "\"";
      dismiss(w);
      return;
    }
    step s = std::move(steps_.front());
    steps_.pop_front();
    ++running_;
    s(w);
    --running_;
  }
  static void dismiss(QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w)) {
      d->done(0);
    } else {
      w->close();
    }
  }

  std::deque<step> steps_;
  std::vector<QPointer<QWidget>> handled_;
  QElapsedTimer open_since_;
  int running_ = 0;
  int seen_ = 0;
  QTimer timer_;
};

}  // namespace zanbo::testing
