#pragma once
// A help page made safe to parse. Qt's rich text costs far more than its bytes for some shapes:
// nested tables grow exponentially, deep nesting and long words quadratically, a page's list items,
// pictures and style sheets with the square of their number, and a table's grid with its widest row
// times its rows. A page passes through here before Qt parses it.
#include <QString>

namespace zanbo {

constexpr int help_table_depth = 4;     // tables inside tables
constexpr int help_list_depth = 8;      // lists inside lists
constexpr int help_element_depth = 32;  // any elements inside each other
constexpr int help_span_cap = 8;        // rowspan and colspan
constexpr int help_list_items = 2000;   // list items in a page
constexpr int help_table_parts = 4000;  // rows and cells in a page
constexpr int help_page_tables = 500;   // tables in a page: floating ones cost the layout their square
constexpr int help_table_cells = 5000;  // places in a page's table grids, the empty and spanned ones too
constexpr int help_page_pictures = 1000;  // pictures (<img>) in a page
constexpr qint64 help_style_work = 10'000'000;  // characters of style sheets times the page's elements
constexpr int help_word_cap = 120;      // letters before a line may break

// A page ready for Qt: `html` with the elements past the depths or the counts dropped (their contents
// stay, one level up), spans lowered to the cap, the style sheets past the page's share dropped, and a
// break opportunity (U+200B) after every help_word_cap letters of a word. `sheet_chars` is what is left
// of the page's share for the style sheets it links to.
struct capped_page {
  QString html;
  qint64 sheet_chars = 0;
};
capped_page capped_help_page(const QString& html);

}  // namespace zanbo
