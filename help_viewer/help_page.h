#pragma once
// A help page made safe to lay out. Qt's rich text costs far more than its bytes for some shapes:
// nested tables grow exponentially, deep nesting and long words quadratically, and huge table spans
// allocate their whole grid. A page passes through here before Qt parses it.
#include <QString>

namespace zanbo {

constexpr int help_table_depth = 4;   // tables inside tables
constexpr int help_list_depth = 8;    // lists inside lists
constexpr int help_element_depth = 32;  // any elements inside each other
constexpr int help_span_cap = 8;      // rowspan and colspan
constexpr int help_list_items = 2000;  // list items in a page: Qt's import takes the square of their number
constexpr int help_table_parts = 4000;  // rows and cells in a page
constexpr int help_word_cap = 120;    // letters before a line may break

// `html` with the elements past the depths or the counts dropped (their contents stay, one level up),
// spans lowered to the cap, and a break opportunity (U+200B) after every help_word_cap letters of a word.
QString capped_help_page(const QString& html);

}  // namespace zanbo
