#pragma once
// Places and sizes of the dialogs are laid out in twips; the screen has 15 of them to a pixel.
namespace zanbo {

constexpr int twips_per_pixel = 15;
constexpr int px(int twips) { return twips / twips_per_pixel; }

}  // namespace zanbo
