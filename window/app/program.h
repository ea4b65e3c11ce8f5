#pragma once
// The program as every start sets it up (the game itself and the start-up benchmark alike): the
// process fitted to its limits (or ended with a word on the error output where they leave no room),
// the session bus asked whether it answers, the application with its name, version and desktop
// entry, then the main window, shown, closed by the end of the session as by its close box;
// unloading the window ends the event loop. Qt's own texts (a text view's context menu, say) are in
// Russian, as the game is.
#include <QApplication>
#include <QTranslator>

#include <functional>
#include <memory>
#include <optional>

#include "window/form/zanbo_form.h"

namespace zanbo {

struct start_plan;

class program {
 public:
  // `before_window` runs once the application is named and before anything is read: the command line
  // may move the working directory there, or end the program with an exit code.
  using first_step = std::function<std::optional<int>()>;
  program(int& argc, char** argv, const first_step& before_window = {});
  ~program();
  program(const program&) = delete;
  program& operator=(const program&) = delete;

  zanbo_form& form() { return *form_; }  // only when the program goes on
  bool goes_on() const { return form_ != nullptr; }
  int exec();

 private:
  // The application, named, with Qt's texts in Russian; false when a thread it cannot run without
  // could not be made (said on the error output).
  bool make_application(int& argc, char** argv, const start_plan& plan);
  // The main window, shown, closed by the session's end, saved by an exit that skips its unload.
  void make_window();

  std::unique_ptr<QApplication> app_;  // made once the process has room for it
  QTranslator qt_texts_;               // Qt's own texts in Russian, like every text of the game
  std::optional<int> ended_;           // the exit code when the start or its first step ended it
  std::unique_ptr<zanbo_form> form_;   // made once the application is named, gone before it
};

}  // namespace zanbo
