#include "records/settings_format.h"

#include "records/lenient_number.h"
#include "rules/number_text.h"

namespace zanbo {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_row_end(char c) { return c == '\r' || c == '\n'; }

class item_reader {
 public:
  explicit item_reader(QByteArrayView bytes) : in_(bytes) {}

  bool at_end() const { return pos_ >= in_.size(); }

  QByteArrayView next() {
    while (!at_end() && is_blank(in_[pos_])) ++pos_;
    QByteArrayView item;
    if (!at_end() && in_[pos_] == '"') {
      const qsizetype start = ++pos_;
      while (!at_end() && in_[pos_] != '"') ++pos_;
      item = in_.sliced(start, pos_ - start);
      if (!at_end()) ++pos_;  // the closing quote
      while (!at_end() && in_[pos_] != ',' && !is_row_end(in_[pos_])) ++pos_;
    } else {
      const qsizetype start = pos_;
      while (!at_end() && in_[pos_] != ',' && !is_row_end(in_[pos_])) ++pos_;
      qsizetype end = pos_;
      while (end > start && is_blank(in_[end - 1])) --end;
      item = in_.sliced(start, end - start);
    }
    skip_delimiter();
    return item;
  }

 private:
  void skip_delimiter() {
    if (at_end()) return;
    // A CR LF ends its row at the CR; the LF then ends an empty item, which matches nothing.
    if (in_[pos_] == ',' || is_row_end(in_[pos_])) ++pos_;
  }

  QByteArrayView in_;
  qsizetype pos_ = 0;
};

}  // namespace

settings parse_settings(QByteArrayView bytes) {
  settings s;
  item_reader items(bytes);
  if (items.next() != QByteArrayView("[Main]")) return s;
  while (!items.at_end()) {
    const QByteArrayView item = items.next();
    if (item.startsWith("Sound = ")) {
      s.sound_on = item.sliced(8) != QByteArrayView("No");
    } else if (item.startsWith("Next = ")) {
      s.show_next = item.sliced(7) != QByteArrayView("No");
    } else if (item.startsWith("StartX = ") || item.startsWith("StartY = ")) {
      const std::optional<int> twips = lenient_whole_number(item.sliced(9));
      if (!twips) break;  // no window coordinate: the reading ends here
      (item[5] == 'X' ? s.start_x : s.start_y) = twips;
    }
  }
  return s;
}

QByteArray settings_bytes(bool sound_on, bool show_next, int x_twips, int y_twips) {
  // The number text brings its own blank for zero and up, so the row has one blank after "=" either way.
  const auto position_row = [](const char* key, int twips) {
    QByteArray row(key);
    row += twips >= 0 ? " =" : " = ";
    row += number_text(twips).c_str();
    return row + "\r\n";
  };
  QByteArray out = "[Main]\r\n";
  out += sound_on ? "Sound = Yes\r\n" : "Sound = No\r\n";
  out += show_next ? "Next = Yes\r\n" : "Next = No\r\n";
  out += position_row("StartX", x_twips);
  out += position_row("StartY", y_twips);
  return out;
}

}  // namespace zanbo
