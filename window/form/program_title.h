#pragma once
// The game's title: the main window's caption and the about box's first line.
namespace zanbo {

inline constexpr const char16_t* program_title = u"Игра Zanbo для Windows 95";

}  // namespace zanbo
