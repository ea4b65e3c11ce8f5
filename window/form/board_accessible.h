#pragma once
// How screen readers meet the board: a table of named cells with the selected ball as its selected
// cell, and the notice as a notification in a status bar.

namespace zanbo {

// Makes Qt's accessibility use the board's interfaces; safe to call more than once.
void install_board_accessibility();

}  // namespace zanbo
