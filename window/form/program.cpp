/*
 * Sets up the application in order: its names, Qt's Russian texts, an optional first step, then
 * the main window. A first step that yields a status ends the set-up there, with no window made.
 */
#include "window/form/program.h"

#include "window/app/qt_texts.h"
#include "window/form/dialog_font.h"
#include "window/form/session_end.h"
#include "window/version.h"

namespace zanbo {

program::program(int& argc, char** argv, const first_step& before_window) : app_(argc, argv) {
  QApplication::setApplicationName(QStringLiteral("winzanbo"));
  QApplication::setApplicationVersion(QString::fromLatin1(program_version));
  QGuiApplication::setDesktopFileName(QStringLiteral("winzanbo"));
  install_qt_russian(qt_texts_);
  if (before_window) ended_ = before_window();
  if (ended_) return;
  choose_typeface_early();
  form_ = std::make_unique<zanbo_form>();
  QObject::connect(form_.get(), &zanbo_form::unloaded, &app_, [] { QCoreApplication::exit(0); });
  close_on_session_end(form_.get());
  form_->show();
}

program::~program() { wait_for_typeface(); }

// A status from the first step is returned without entering the event loop.
int program::exec() { return ended_ ? *ended_ : QApplication::exec(); }

}  // namespace zanbo
