#pragma once
// The sizes a parsed page may ask for, capped before it is laid out. Qt takes sizes from style
// attributes and style sheets (escapes, comments and entities of their own), from HTML attributes
// and from its own -qt- properties; capped on the parsed page, each is seen as the layout will use it,
// however it was spelt.
#include <QSizeF>
#include <QTextDocument>
#include <QTextFormat>

namespace zanbo {

constexpr qreal help_font_pixels = 72;       // a font's size (in points: three quarters of it)
constexpr qreal help_length_cap = 288;       // a margin, padding, border, spacing, indent or fixed line height
constexpr qreal help_proportion_cap = 400;   // per cent: a proportional line height, a letter spacing
constexpr qreal help_drawn_side = 2048;      // a picture's or a box's width or height
constexpr int help_indent_levels = 8;        // indent levels of a block or a list

// The size `image` is drawn at in `doc`, as Qt's layout reckons it: the page's width and height, the
// picture's own where the page names neither, scaled to the one it names.
QSizeF drawn_size(QTextDocument& doc, const QTextImageFormat& image);

// Caps every size in `doc`: its blocks, characters, frames, tables and their cells, lists and pictures.
void cap_page_styles(QTextDocument& doc);

}  // namespace zanbo
