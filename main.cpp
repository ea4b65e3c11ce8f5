// Creates the application and the main window, nothing else.
#include "window/app/launch_options.h"
#include "window/form/program.h"

int main(int argc, char** argv) {
  // The command line may move the working directory, so it comes before anything is read.
  zanbo::program game(argc, argv, [] { return zanbo::apply_launch_options(QCoreApplication::arguments()); });
  return game.exec();
}
