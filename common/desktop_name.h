#pragma once
// The name the desktop knows the game by: its desktop entry (winzanbo.desktop) and the class of its
// windows and of the help viewer's, so that a dock shows them as one program.
namespace zanbo {

inline constexpr const char* desktop_name = "winzanbo";

}  // namespace zanbo
