#pragma once
// The floor the program is measured against: a main window of the same size with the same
// menu bar, and nothing else (no board, no sprites, no sounds, no files, no timer).
#include <QMainWindow>
#include <memory>

namespace zanbo_bench {

std::unique_ptr<QMainWindow> make_bare_window();

}  // namespace zanbo_bench
