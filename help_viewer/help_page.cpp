#include "help_viewer/help_page.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

#include "help_viewer/page_tags.h"

namespace zanbo {
namespace {

// Elements that have no end, or whose end Qt supplies itself: they never deepen the nesting.
bool nests(const QString& name) {
  static const QSet<QString> flat{"br",  "img",   "hr",     "meta",  "link",   "input",    "col",  "area", "base",
                                  "wbr", "param", "source", "p",     "li",     "dt",       "dd",   "tr",   "td",
                                  "th",  "thead", "tbody",  "tfoot", "option", "!doctype", "html", "head", "body"};
  return !flat.contains(name);
}

bool is_list_item(const QString& name) { return name == u"li" || name == u"dt" || name == u"dd"; }
bool is_cell(const QString& name) { return name == u"td" || name == u"th"; }
bool is_table_part(const QString& name) { return name == u"tr" || is_cell(name); }

bool is_list(const QString& name) {
  return name == u"ul" || name == u"ol" || name == u"dl" || name == u"menu" || name == u"dir";
}

const QRegularExpression& span_attribute() {
  static const QRegularExpression span(QStringLiteral(R"((rowspan|colspan)(\s*=\s*["']?\s*)(\d+))"),
                                       QRegularExpression::CaseInsensitiveOption);
  return span;
}

// A cell's tag with its spans lowered to the cap.
QString lowered_spans(QStringView tag) {
  QString out;
  qsizetype last = 0;
  for (auto it = span_attribute().globalMatch(tag); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QStringView digits = m.capturedView(3);
    const bool over = digits.size() > 3 || digits.toInt() > help_span_cap;
    out += tag.mid(last, m.capturedStart(3) - last);
    out += over ? QString::number(help_span_cap) : digits.toString();
    last = m.capturedEnd(3);
  }
  out += tag.mid(last);
  return out;
}

// A (lowered) cell tag's span the one way, 1 when it names none.
int span_of(const QString& tag, QStringView which) {
  for (auto it = span_attribute().globalMatch(tag); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.capturedView(1).compare(which, Qt::CaseInsensitive) == 0) return std::max(1, m.capturedView(3).toInt());
  }
  return 1;
}

// The nesting seen so far, and what was dropped from it.
class nesting {
 public:
  // True when the opening tag `name` is kept.
  bool open(const QString& name) {
    const bool table = name == u"table", list = is_list(name);
    if (open_.size() >= help_element_depth ||
        (table && (tables_ >= help_table_depth || ++all_tables_ > help_page_tables)) ||
        (list && lists_ >= help_list_depth)) {
      ++dropped_[name];
      return false;
    }
    open_.push_back(name);
    tables_ += table;
    lists_ += list;
    return true;
  }
  // True when the closing tag `name` is kept: it closes a kept element, or none at all.
  bool close(const QString& name) {
    if (int& d = dropped_[name]; d > 0) {
      --d;
      return false;
    }
    for (auto i = open_.size(); i-- > 0;) {
      if (open_[i] != name) continue;
      // An end closes whatever was left open inside it, as HTML does.
      while (open_.size() > i) pop();
      break;
    }
    return true;
  }
  // True inside a table that was dropped: its rows and cells go with it.
  bool in_dropped_table() const { return dropped_.value(QStringLiteral("table")) > 0; }

 private:
  void pop() {
    tables_ -= open_.back() == u"table";
    lists_ -= is_list(open_.back());
    open_.pop_back();
  }
  std::vector<QString> open_;
  int tables_ = 0, lists_ = 0, all_tables_ = 0;
  QHash<QString, int> dropped_;
};

// The page's counted elements: past its count an item's tags go, opening and closing alike.
class element_counts {
 public:
  bool keeps(const page_piece& tag) {
    if (is_list_item(tag.name)) return counted(list_items_, tag) <= help_list_items;
    if (is_table_part(tag.name)) return counted(table_parts_, tag) <= help_table_parts;
    if (tag.name == u"img") return counted(pictures_, tag) <= help_page_pictures;
    return true;
  }

 private:
  static int counted(int& count, const page_piece& tag) { return tag.closing ? count : ++count; }
  int list_items_ = 0, table_parts_ = 0, pictures_ = 0;
};

// The places of the page's table grids. Qt gives every row of a table as many places as its widest
// row reaches (a cell sits at the first place its row has free of the cells spanning down from above,
// and takes as many as it spans), so a row or cell that would take the page past help_table_cells
// goes, and so does its end.
class table_grid {
 public:
  bool keeps(const page_piece& tag, const QString& written) {
    if (tag.name == u"table") return tag.closing ? close_table() : open_table();
    if (open_.empty() || (tag.name != u"tr" && !is_cell(tag.name))) return true;
    table& t = open_.back();
    int& dropped = tag.name == u"tr" ? t.dropped_rows : t.dropped_cells;
    if (tag.closing) {
      if (dropped == 0) return true;
      --dropped;
      return false;
    }
    table grown = t;
    if (tag.name == u"tr")
      grown.next_row();
    else
      grown.place(span_of(written, u"colspan"), span_of(written, u"rowspan"));
    if (used_ - t.places() + grown.places() > help_table_cells) {
      ++dropped;
      return false;
    }
    used_ += grown.places() - t.places();
    t = std::move(grown);
    return true;
  }

 private:
  struct table {
    int rows = 0, reach = 0;                  // rows begun, and rows spanned to
    std::vector<int> covered;                 // by column: rows of it, this one on, taken by cells from above
    int next = 0;                             // where the row's next cell goes
    int dropped_rows = 0, dropped_cells = 0;  // whose ends are still to come
    qint64 places() const { return qint64(std::max(rows, reach)) * qsizetype(covered.size()); }
    void next_row() {
      ++rows;
      for (int& c : covered) c = std::max(c - 1, 0);
      next = 0;
    }
    void place(int columns, int down) {
      if (rows == 0) next_row();  // a cell before any row opens one
      while (next < int(covered.size()) && covered[next] > 0) ++next;
      if (int(covered.size()) < next + columns) covered.resize(next + columns, 0);
      for (int c = next; c < next + columns; ++c) covered[c] = down;
      next += columns;
      reach = std::max(reach, rows - 1 + down);
    }
  };
  bool open_table() {
    open_.emplace_back();
    return true;
  }
  bool close_table() {
    if (!open_.empty()) open_.pop_back();
    return true;
  }
  std::vector<table> open_;
  qint64 used_ = 0;  // places taken so far, the open tables' as far as they go
};

// What the page's elements may take of style sheets, in their characters: Qt matches every rule of
// every sheet against every element.
class style_room {
 public:
  explicit style_room(const QString& html) : left_(help_style_work / (html.count(u'<') + 1)) {}
  bool takes(qsizetype chars) {
    if (chars > left_) return false;
    left_ -= chars;
    return true;
  }
  qint64 left() const { return left_; }

 private:
  qint64 left_;
};

// Break opportunities in long words: one after every help_word_cap letters, never inside an entity
// (a break inside "&amp;" would show it as text).
class word_breaks {
 public:
  void copy(QStringView text, QString& out) {
    for (const QChar c : text) {
      letters_ = c.isSpace() ? 0 : letters_ + 1;
      in_entity_ = c == u'&' || (in_entity_ && (c.isLetterOrNumber() || c == u'#'));
      out += c;
      if (letters_ >= help_word_cap && !in_entity_) {
        out += QChar(0x200B);
        letters_ = 0;
      }
    }
  }
  void end_word() { letters_ = 0; }

 private:
  int letters_ = 0;  // of the word being copied
  bool in_entity_ = false;
};

// The caps on a page's tags, one after the other.
class tag_caps {
 public:
  // The tag as it is written into the page, or nothing when it goes.
  std::optional<QString> written(const page_piece& tag) {
    if (nests(tag.name) && !tag.self_closed && !(tag.closing ? depth_.close(tag.name) : depth_.open(tag.name)))
      return std::nullopt;
    if (is_table_part(tag.name) && depth_.in_dropped_table()) return std::nullopt;
    if (!counts_.keeps(tag)) return std::nullopt;
    QString out = is_cell(tag.name) && !tag.closing ? lowered_spans(tag.chars) : tag.chars.toString();
    if (!grid_.keeps(tag, out)) return std::nullopt;
    return out;
  }

 private:
  nesting depth_;
  element_counts counts_;
  table_grid grid_;
};

}  // namespace

capped_page capped_help_page(const QString& html) {
  capped_page page;
  page.html.reserve(html.size() + html.size() / help_word_cap + 16);
  tag_caps tags;
  style_room styles(html);
  word_breaks words;
  page_reader reader(html);
  for (page_piece piece; reader.next(piece);) {
    switch (piece.kind) {
      case page_piece::text:
        words.copy(piece.chars, page.html);
        break;
      case page_piece::comment:
        page.html += piece.chars;
        break;
      case page_piece::raw_element:
        words.end_word();
        if (piece.name != u"style" || styles.takes(piece.chars.size())) page.html += piece.chars;
        break;
      case page_piece::tag:
        if (piece.name.isEmpty()) {  // a "<" that opens no element is text to Qt
          page.html += piece.chars;
          break;
        }
        words.end_word();
        if (const std::optional<QString> tag = tags.written(piece)) page.html += *tag;
        break;
    }
  }
  page.sheet_chars = styles.left();
  return page;
}

}  // namespace zanbo
