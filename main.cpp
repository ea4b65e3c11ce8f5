// Reads the command line, then starts the program: the process, the application and the main window.
#include <QCoreApplication>
#include <QStringList>

#include "window/app/launch_options.h"
#include "window/app/program.h"
#include "window/presentation/sprites.h"

int main(int argc, char** argv) {
  // Before the application exists: --help and --version need no display. Qt's own options stay in
  // argv for the application to take.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const zanbo::launch_request request = zanbo::read_command_line(arguments);
  if (request.exit_code) return *request.exit_code;
  // The data folder moves the working directory, so it comes before anything is read.
  zanbo::program game(argc, argv, [&request]() -> std::optional<int> {
    zanbo::enter_requested_folder(request);
    zanbo::set_sprite_marks(request.marks ? zanbo::colour_marks::on : zanbo::colour_marks::off);
    return std::nullopt;
  });
  return game.exec();
}
