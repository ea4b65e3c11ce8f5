#include "window/form/overview_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>

#include "pictures/colour_table.h"
#include "texts/speech_texts.h"
#include "window/form/board_cursor.h"
#include "window/form/board_overview.h"
#include "window/form/board_widget.h"
#include "window/form/cell_names.h"
#include "window/form/main_controls.h"
#include "window/form/menu_letters.h"

namespace zanbo {

namespace {

using request = overview_request::kind;

// The letter keys, by the Russian letter printed on them; none of them is a menu's access letter.
struct letter_key {
  char16_t letter;
  request what;
  const char* does;
};
constexpr letter_key letter_keys[] = {
    {u'р', request::row, texts::row_key},
    {u'к', request::column, texts::column_key},
    {u'ш', request::board, texts::board_key},
    {u'ч', request::score, texts::score_key},
};

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The Russian letter on the key, whichever layout typed it.
QChar letter_of(const QKeyEvent& event) {
  const QString typed = event.text();
  if (typed.size() == 1 && typed[0].script() == QChar::Script_Cyrillic) return typed[0].toLower();
  return russian_letter(event);
}

}  // namespace

overview_request overview_request_of(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  // A digit is the same key in every layout; the keypad's carries a flag of its own.
  if (modifiers == Qt::NoModifier && event.key() >= Qt::Key_0 && event.key() <= Qt::Key_0 + colours)
    return {request::find, event.key() - Qt::Key_0};
  if ((modifiers & ~Qt::ShiftModifier) != Qt::NoModifier) return {};
  const QChar letter = letter_of(event);
  for (const letter_key& k : letter_keys)
    if (letter == QChar(k.letter)) return {k.what};
  return {};
}

QString overview_keys_description() {
  QStringList colours_by_digit, letters;
  for (const colour_facts& c : colour_table)
    colours_by_digit << QStringLiteral("%1 %2").arg(int(c.which)).arg(text(c.name));
  for (const letter_key& k : letter_keys) letters << text(texts::key_does).arg(QChar(k.letter).toUpper(), text(k.does));
  return text(texts::board_keys).arg(colours_by_digit.join(QStringLiteral(", ")), letters.join(QStringLiteral(", ")));
}

bool overview_keys::take_key(const QKeyEvent& event) {
  const overview_request r = overview_request_of(event);
  if (r.what == request::none) return false;
  // Nothing to read while a removal still changes the board, nor under a dialog.
  if (game_.removing() != 0 || game_.turn_waiting() || QApplication::activeModalWidget() != nullptr) return false;
  board_widget& board = *controls_.board;
  // With the cursor hidden, the lines read are those it would show on first.
  const int cursor = cursor_.cell() >= 0 ? cursor_.cell() : cursor_.start_cell();
  switch (r.what) {
    case request::find:
      find(r.value);
      break;
    case request::row:
      board.tell(row_reading(game_, row_of(cursor)));
      break;
    case request::column:
      board.tell(column_reading(game_, column_of(cursor)));
      break;
    case request::board:
      board.tell(board_reading(game_));
      break;
    case request::score:
      board.tell(score_reading(game_));
      break;
    case request::none:
      break;
  }
  return true;
}

void overview_keys::find(int value) {
  const int from = cursor_.cell();
  const int cell = next_cell_holding(game_.board(), from, value);
  if (cell < 0) {
    controls_.board->tell(none_holding(value));
  } else if (cell == from) {
    // The only one is under the cursor already: its name again, as no cursor move tells it.
    controls_.board->tell(controls_.board->speech().name(cell));
  } else {
    cursor_.move_to(cell);
  }
}

}  // namespace zanbo
