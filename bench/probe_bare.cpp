// The bare window started as the program is started, then one of:
//   first-frame     quit as soon as the first frame is shown;
//   rest            stand idle, said "ready", until a line comes on stdin;
//   dialog          the same with a small modal dialog (a text and a button) open over it.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "bare_window.h"
#include "probe.h"

int main(int argc, char** argv) {
  using namespace zanbo_bench;
  const std::int64_t main_ns = monotonic_ns();
  const probe_mode mode = parse_mode(argc, argv, false);

  QApplication app(argc, argv);
  auto w = make_bare_window();
  w->show();
  on_first_frame(w.get(), [&] {
    print_first_frame(main_ns);
    if (mode.what == probe_mode::first_frame) {
      QCoreApplication::quit();
      return;
    }
    quit_on_stdin(w.get(), [] { QCoreApplication::exit(0); });
    if (mode.what == probe_mode::rest) {
      say_ready_soon(w.get());
      return;
    }
    QTimer::singleShot(0, w.get(), [&w] {
      QDialog box(w.get());
      auto* layout = new QVBoxLayout(&box);
      layout->addWidget(new QLabel(QStringLiteral("Игра Zanbo"), &box));
      auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
      QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
      layout->addWidget(buttons);
      say_ready_soon(&box);
      box.exec();
    });
  });
  return QApplication::exec();
}
