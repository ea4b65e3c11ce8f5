#include "window/app/program.h"

#include <cstdlib>

#include "common/desktop_name.h"
#include "common/qt_texts.h"
#include "window/toolkit/dialog_font.h"
#include "window/process/session_end.h"
#include "window/process/spare_descriptors.h"
#include "window/version.h"

namespace zanbo {

namespace {

// A session's end that cannot close the window through the display ends the process after this long.
constexpr unsigned leave_within_seconds = 3;

// The window whose files are saved if the process ends without unloading it: Qt calls exit() when
// the connection to the X server breaks.
zanbo_form* unsaved_form = nullptr;

extern "C" void save_on_exit() {
  if (unsaved_form != nullptr) unsaved_form->save_before_leaving();
}

}  // namespace

program::program(int& argc, char** argv, const first_step& before_window) : app_(argc, argv) {
  QApplication::setApplicationName(QString::fromLatin1(desktop_name));
  QApplication::setApplicationVersion(QString::fromLatin1(program_version));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(desktop_name));
  install_qt_russian(qt_texts_);
  if (before_window) ended_ = before_window();
  if (ended_) return;
  choose_typeface_early();
  form_ = std::make_unique<zanbo_form>();
  QObject::connect(form_.get(), &zanbo_form::unloaded, &app_, [] { QCoreApplication::exit(0); });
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
