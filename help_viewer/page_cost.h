#pragma once
// What a parsed page would cost to lay out, judged before it is. Qt's layout never ends once a page
// passes 2^23 pixels (8 388 607, the most its fixed-point page holds), so a page is laid out only when
// even the tallest it could be, at any width, stays well under that; and its tables are judged as Qt
// built them, however the page's tags nested them.
#include <QFont>
#include <QTextDocument>

namespace zanbo {

constexpr qreal help_page_height = 5'000'000;  // pixels

// An upper bound of `doc`'s height at any width: every character as if on a line of its own (the
// tallest a line of its font and its block's line height can be), every picture at its drawn height,
// and every margin, padding, border and spacing of blocks, frames, tables and cells counted in full.
qreal page_height_bound(QTextDocument& doc);
// The same, were `doc`'s default font `font` (a zoom's).
qreal page_height_bound(QTextDocument& doc, const QFont& font);

// True when `doc`, its sizes capped, may be laid out: its height bound under help_page_height, and
// its tables no deeper than help_table_depth, no more than help_page_tables, their grids' places no
// more than help_table_cells.
bool page_fits(QTextDocument& doc);
// The same, were `doc`'s default font `font`.
bool page_fits(QTextDocument& doc, const QFont& font);

}  // namespace zanbo
