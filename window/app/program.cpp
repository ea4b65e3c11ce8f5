#include "window/app/program.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/desktop_name.h"
#include "common/qt_texts.h"
#include "window/process/bus_check.h"
#include "window/process/process_setup.h"
#include "window/process/session_end.h"
#include "window/process/spare_descriptors.h"
#include "window/process/start_limits.h"
#include "window/process/start_room.h"
#include "window/toolkit/dialog_font.h"
#include "window/version.h"

namespace zanbo {

namespace {

// Long enough for any session bus that works, short enough that the window still comes within two
// seconds when it does not.
constexpr auto bus_answer_within = std::chrono::seconds(1);
// A session's end that cannot close the window through the display ends the process after this long.
constexpr unsigned leave_within_seconds = 3;
// What the address space must still hold once the program is loaded: Qt's platform plugin, the
// fonts, the heap and the threads' stacks. (The sound client's 64 MiB buffer is not counted: without
// it the game is silent, not stopped.)
constexpr std::size_t address_space_needed = std::size_t{64} << 20;
// The exit status of a start the limits leave no room for.
constexpr int no_room = 1;

// The window whose files are saved if the process ends without unloading it: Qt calls exit() when
// the connection to the X server breaks.
zanbo_form* unsaved_form = nullptr;

extern "C" void save_on_exit() {
  if (unsaved_form != nullptr) unsaved_form->save_before_leaving();
}

void say(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// The process as the game needs it, before the application exists: signals, descriptors, and the
// room its threads need under the limits it was started with. Nothing, said on the error output,
// when the limits leave no room to start in.
std::optional<start_plan> set_up_process() {
  keep_going_on_failed_writes();
  make_room_for_descriptors();
  const start_limits limits = current_start_limits();
  if (const auto why = cannot_start(limits)) {
    say(*why);
    return std::nullopt;
  }
  const start_plan plan = plan_start(limits);
  apply_start_plan(plan);
  if (limits.address_space != RLIM_INFINITY && !address_space_left(address_space_needed)) {
    say(too_little_address_space(limits.address_space, mapped_bytes() + address_space_needed));
    return std::nullopt;
  }
  if (plan.keep_painting_thread && !keep_a_painting_thread()) {
    say(no_thread_to_be_had());
    return std::nullopt;
  }
  return plan;
}

}  // namespace

program::program(int& argc, char** argv, const first_step& before_window) {
  const std::optional<start_plan> plan = set_up_process();
  if (!plan) {
    ended_ = no_room;
    return;
  }
  // Asked while the application is made, answered before the first widget.
  bus_check bus(plan->speed_threads, bus_answer_within);
  if (!make_application(argc, argv, *plan)) {
    ended_ = no_room;
    return;
  }
  if (before_window) ended_ = before_window();
  if (ended_) return;
  bus.settle();
  if (plan->speed_threads) choose_typeface_early();
  make_window();
}

bool program::make_application(int& argc, char** argv, const start_plan& plan) {
  const bool reader_made = made_a_thread([&] { app_ = std::make_unique<QApplication>(argc, argv); });
  // Where threads are few, the X connection's reader and Qt's D-Bus thread must both have been
  // made, or the window would wait for one of them for ever.
  if (plan.early_bus_thread && (!reader_made || !start_bus_thread())) {
    say(no_thread_to_be_had());
    return false;
  }
  QApplication::setApplicationName(QString::fromLatin1(desktop_name));
  QApplication::setApplicationVersion(QString::fromLatin1(program_version));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(desktop_name));
  install_qt_russian(qt_texts_);
  return true;
}

void program::make_window() {
  form_ = std::make_unique<zanbo_form>();
  QObject::connect(form_.get(), &zanbo_form::unloaded, app_.get(), [] { QCoreApplication::exit(0); });
  zanbo_form* form = form_.get();
  close_on_session_end(form, [form] { form->save_before_leaving(); }, leave_within_seconds);
  static const bool exit_hooked = std::atexit(save_on_exit) == 0;
  if (exit_hooked) unsaved_form = form;
  form_->show();
  hold_spare_descriptors();
}

program::~program() {
  unsaved_form = nullptr;
  wait_for_typeface();
}

int program::exec() { return ended_ ? *ended_ : QApplication::exec(); }

}  // namespace zanbo
