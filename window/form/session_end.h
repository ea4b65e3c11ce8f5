#pragma once
// The end of a session (a logout, a closed terminal, Ctrl+C, a plain kill): SIGTERM, SIGHUP and SIGINT
// close the game as its close box does, from the event loop, so both files are saved and the exit
// status is 0.
class QWidget;

namespace zanbo {

// From now on each of the three signals closes the open popups and modal dialogs (a name dialog keeps
// its blank name), then `window`; dialogs that would open after that are closed as they open. A later
// call moves this to another window. False when the handlers could not be set up; the signals then
// keep their default action.
bool close_on_session_end(QWidget* window);

}  // namespace zanbo
