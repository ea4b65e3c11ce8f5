/*
 * Cuts a page into consecutive pieces, each starting where the one before stopped. next() tells
 * text and comments apart by the characters at at_ and leaves whatever else starts with "<" to
 * read_tag. The pieces are views into the caller's string, which the reader holds by reference, so
 * that string must outlive them and stay unchanged.
 */
#include "help_viewer/page_tags.h"

namespace zanbo {
namespace {

// Where the tag starting at `from` ('<') ends ('>'), quotes respected; -1 when it does not.
qsizetype tag_end(const QString& html, qsizetype from) {
  // The quote mark now open, null outside quotes. In <a title="x>y"> the first ">" is passed over,
  // and a ' inside "..." closes nothing.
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

bool is_raw(const QString& name) { return name == u"style" || name == u"script"; }

}  // namespace

bool page_reader::next(page_piece& piece) {
  if (at_ >= html_.size()) return false;
  // Clears the name and flags left from the piece before, as callers may reuse one object.
  piece = page_piece();
  const QStringView page(html_);
  if (html_[at_] != u'<') {
    qsizetype end = html_.indexOf(u'<', at_);
    if (end < 0) end = html_.size();
    piece.chars = page.mid(at_, end - at_);
    at_ = end;
    return true;
  }
  if (page.mid(at_, 4) == u"<!--") {
    // The search starts after the opening four characters, so the dashes of "<!-->" do not close
    // it.
    const qsizetype end = html_.indexOf(QStringLiteral("-->"), at_ + 4);
    const qsizetype stop = end < 0 ? html_.size() : end + 3;
    piece.kind = page_piece::comment;
    piece.chars = page.mid(at_, stop - at_);
    at_ = stop;
    return true;
  }
  return read_tag(piece);
}

bool page_reader::read_tag(page_piece& piece) {
  const qsizetype start = at_, end = tag_end(html_, start);
  // at_ has not moved yet, so further calls stop here too.
  if (end < 0) return false;
  const QStringView tag = QStringView(html_).mid(start, end + 1 - start);
  at_ = end + 1;
  piece.kind = page_piece::tag;
  piece.closing = tag.size() > 1 && tag[1] == u'/';
  const qsizetype from = piece.closing ? 2 : 1;
  qsizetype n = from;
  while (n < tag.size() && (tag[n].isLetterOrNumber() || tag[n] == u'!')) ++n;
  // Lower case is what is_raw compares with: <STYLE> gives "style", and <!DOCTYPE html> gives
  // "!doctype".
  piece.name = tag.mid(from, n - from).toString().toLower();
  piece.self_closed = tag.endsWith(u"/>");
  if (!piece.closing && is_raw(piece.name)) {
    // Its body, up to its end tag, is no HTML: the element is one piece, end tag and all.
    const qsizetype body_end = html_.indexOf(QStringLiteral("</") + piece.name, at_, Qt::CaseInsensitive);
    qsizetype stop = body_end < 0 ? html_.size() : tag_end(html_, body_end);
    stop = stop < 0 ? html_.size() : stop + 1;
    piece.kind = page_piece::raw_element;
    piece.chars = QStringView(html_).mid(start, stop - start);
    at_ = stop;
  } else {
    piece.chars = tag;
  }
  return true;
}

}  // namespace zanbo
