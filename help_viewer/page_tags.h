#pragma once
// A help page read as Qt's HTML reader meets it: runs of text, tags, and what is copied as it stands
// (comments, and whole <style> and <script> elements, whose bodies are no HTML).
#include <QString>
#include <QStringView>

namespace zanbo {

struct page_piece {
  enum kind_t { text, tag, comment, raw_element };
  kind_t kind = text;
  QStringView chars;      // the piece as it stands in the page
  QString name;           // a tag's or raw element's name, in lower case; empty for a stray "<"
  bool closing = false;   // "</name>"
  bool self_closed = false;  // "<name/>"
};

class page_reader {
 public:
  explicit page_reader(const QString& html) : html_(html) {}
  // The next piece; false at the end of the page, or at a tag left unfinished (Qt drops it too).
  bool next(page_piece& piece);

 private:
  bool read_tag(page_piece& piece);
  const QString& html_;
  qsizetype at_ = 0;
};

}  // namespace zanbo
