#pragma once
// The end of a session (a logout, a closed terminal, Ctrl+C, a plain kill): SIGTERM, SIGHUP and SIGINT
// close the game as its close box does, from the event loop, so both files are saved and the exit
// status is 0.
#include <functional>

class QWidget;

namespace zanbo {

// From now on each of the three signals first runs `save_first` (which must not wait for the
// display), then closes the open popups and modal dialogs (a name dialog keeps its blank name), then
// `window`; dialogs that would open after that are closed as they open. With `leave_within_seconds`
// above 0, a process whose display does not let it close in that time ends there, its files saved.
// A later call moves this to another window. False when the handlers could not be set up; the
// signals then keep their default action.
bool close_on_session_end(QWidget* window, std::function<void()> save_first = {}, unsigned leave_within_seconds = 0);

}  // namespace zanbo
