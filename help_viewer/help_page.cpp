#include "help_viewer/help_page.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <vector>

namespace zanbo {
namespace {

// Elements that have no end, or whose end Qt supplies itself: they never deepen the nesting.
bool nests(const QString& name) {
  static const QSet<QString> flat{"br", "img", "hr", "meta", "link", "input", "col", "area", "base",
                                  "wbr", "param", "source", "p", "li", "dt", "dd", "tr", "td", "th",
                                  "thead", "tbody", "tfoot", "option", "!doctype", "html", "head", "body"};
  return !flat.contains(name);
}

bool is_list_item(const QString& name) { return name == u"li" || name == u"dt" || name == u"dd"; }
bool is_table_part(const QString& name) { return name == u"tr" || name == u"td" || name == u"th"; }

bool is_list(const QString& name) {
  return name == u"ul" || name == u"ol" || name == u"dl" || name == u"menu" || name == u"dir";
}

// Where the tag starting at `from` ('<') ends ('>'), quotes respected; -1 when it does not.
qsizetype tag_end(const QString& html, qsizetype from) {
  QChar quote;
  for (qsizetype i = from + 1; i < html.size(); ++i) {
    const QChar c = html[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'>') {
      return i;
    }
  }
  return -1;
}

QString lowered_spans(QString tag) {
  static const QRegularExpression span(QStringLiteral(R"((rowspan|colspan)(\s*=\s*["']?\s*)(\d+))"),
                                       QRegularExpression::CaseInsensitiveOption);
  QString out;
  qsizetype last = 0;
  for (auto it = span.globalMatch(tag); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString digits = m.captured(3);
    const bool over = digits.size() > 3 || digits.toInt() > help_span_cap;
    out += QStringView(tag).mid(last, m.capturedStart(3) - last);
    out += over ? QString::number(help_span_cap) : digits;
    last = m.capturedEnd(3);
  }
  out += QStringView(tag).mid(last);
  return out;
}

// The nesting seen so far, and what was dropped from it.
class nesting {
 public:
  // True when the opening tag `name` is kept.
  bool open(const QString& name) {
    const bool table = name == u"table", list = is_list(name);
    if (open_.size() >= help_element_depth || (table && tables_ >= help_table_depth) ||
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

 private:
  void pop() {
    tables_ -= open_.back() == u"table";
    lists_ -= is_list(open_.back());
    open_.pop_back();
  }
  std::vector<QString> open_;
  int tables_ = 0, lists_ = 0;
  QHash<QString, int> dropped_;
};

}  // namespace

QString capped_help_page(const QString& html) {
  QString out;
  out.reserve(html.size() + html.size() / help_word_cap + 16);
  nesting depth;
  int list_items = 0, table_parts = 0;
  int letters = 0;  // of the word being copied
  bool in_entity = false;  // a break inside "&amp;" would show it as text
  QString raw_end;  // inside <style> or <script>: copied as is up to this end tag
  for (qsizetype i = 0; i < html.size();) {
    if (!raw_end.isEmpty()) {
      const qsizetype end = html.indexOf(raw_end, i, Qt::CaseInsensitive);
      const qsizetype stop = end < 0 ? html.size() : end;
      out += QStringView(html).mid(i, stop - i);
      i = stop;
      raw_end.clear();
      continue;
    }
    const QChar c = html[i];
    if (c != u'<') {
      letters = c.isSpace() ? 0 : letters + 1;
      in_entity = c == u'&' || (in_entity && (c.isLetterOrNumber() || c == u'#'));
      out += c;
      ++i;
      if (letters >= help_word_cap && !in_entity) {
        out += QChar(0x200B);
        letters = 0;
      }
      continue;
    }
    if (QStringView(html).mid(i, 4) == u"<!--") {
      const qsizetype end = html.indexOf(QStringLiteral("-->"), i + 4);
      const qsizetype stop = end < 0 ? html.size() : end + 3;
      out += QStringView(html).mid(i, stop - i);
      i = stop;
      continue;
    }
    const qsizetype end = tag_end(html, i);
    if (end < 0) {  // an unfinished tag: Qt drops it too
      break;
    }
    const QString tag = html.mid(i, end + 1 - i);
    i = end + 1;
    const bool closing = tag.size() > 1 && tag[1] == u'/';
    qsizetype n = closing ? 2 : 1;
    while (n < tag.size() && (tag[n].isLetterOrNumber() || tag[n] == u'!')) ++n;
    const QString name = tag.mid(closing ? 2 : 1, n - (closing ? 2 : 1)).toLower();
    if (name.isEmpty()) {
      out += tag;
      continue;
    }
    letters = 0;
    const bool self_closed = tag.endsWith(QStringLiteral("/>"));
    bool kept = true;
    if (nests(name) && !self_closed) kept = closing ? depth.close(name) : depth.open(name);
    // Past the count an item's tags go, opening and closing alike.
    if (is_list_item(name)) kept = (closing ? list_items : ++list_items) <= help_list_items;
    if (is_table_part(name)) kept = (closing ? table_parts : ++table_parts) <= help_table_parts;
    if (!kept) continue;
    out += (name == u"td" || name == u"th") ? lowered_spans(tag) : tag;
    if (!closing && (name == u"style" || name == u"script")) raw_end = QStringLiteral("</") + name;
  }
  return out;
}

}  // namespace zanbo
