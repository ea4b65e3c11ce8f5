/*
 * Builds the widgets of the main window's client area at fixed pixel places and later updates
 * their fonts, texts and accessible names. build_controls() comes first: the pointers it returns
 * are what the other functions work on. Qt's parent chain from the window owns the widgets, so the
 * returned struct holds borrowed pointers that must not be used once the window is gone.
 */
#include "window/form/main_controls.h"

#include <QLabel>
#include <QLayout>
#include <QMainWindow>

#include "texts/window_texts.h"
#include "window/form/board_widget.h"
#include "window/form/cell_names.h"
#include "window/form/client_area.h"
#include "window/form/picture_cell.h"
#include "window/toolkit/dialog_font.h"

namespace zanbo {

namespace {

// The classic desktop colour; Qt offers no portable way to read the desktop's own.
const QColor desktop_colour{0, 128, 128};

QLabel* make_label(QWidget* parent, const char* name, const QString& text, QRect place,
                   Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, QColor(255, 255, 0));
  l->setPalette(pal);
  l->setAlignment(align);
  l->setGeometry(place);
  return l;
}

QWidget* make_client(QMainWindow* window) {
  auto* client = new QWidget(window);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(client_width, client_height);
  // A plain child widget paints no background of its own; without this the palette colour set
  // below would not show.
  client->setAutoFillBackground(true);
  QPalette pal = client->palette();
  pal.setColor(QPalette::Window, desktop_colour);
  client->setPalette(pal);
  window->setCentralWidget(client);
  // The layout holds the window to its size hint, so it fits the fixed client plus the menu bar
  // and the user cannot resize it.
  window->layout()->setSizeConstraint(QLayout::SetFixedSize);
  return client;
}

}  // namespace

main_controls build_controls(QMainWindow* window, const game& g) {
  QWidget* client = make_client(window);
  main_controls c;
  c.label1 = make_label(client, "label1", QString::fromUtf8(texts::next_caption), {148, 8, 79, 16});
  c.player_label[0] = make_label(client, "player_label0", QString::fromUtf8(texts::player_caption), {38, 24, 39, 16});
  c.player_label[1] = make_label(client, "player_label1", QString::fromUtf8(texts::winner_caption), {280, 24, 80, 16});
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  c.score_label[0] = make_label(client, "score_label0", QString(), {15, 48, 90, 16}, right);
  c.score_label[1] = make_label(client, "score_label1", QString(), {272, 48, 90, 16}, right);

  for (int i = 0; i < next_count; ++i) {
    c.next_color[i] = new picture_cell(i, client);
    c.next_color[i]->move(preview_left(i), previews_top);
  }
  c.board = new board_widget(client, g);
  // The keyboard starts on the board; its keys go on up to the window.
  c.board->setFocusPolicy(Qt::StrongFocus);
  c.board->setFocus(Qt::OtherFocusReason);
  // The index given to a cell comes back in its pressed signal, so it must match the cell's
  // position in field. The cells are children of the board, which makes their coordinates relative
  // to it.
  for (int k = 0; k < cells; ++k) {
    c.field[k] = new picture_cell(k, c.board);
    c.board->add_cell(c.field[k]);
    c.field[k]->move(cell_left(k), cell_top(k));
  }
  return c;
}

void set_label_fonts(const main_controls& c) {
  for (QLabel* l : {c.label1, c.player_label[0], c.player_label[1], c.score_label[0], c.score_label[1]})
    l->setFont(label_font());
  // The three captions are as wide as their text; the scores keep their boxes.
  for (QLabel* l : {c.label1, c.player_label[0], c.player_label[1]}) l->adjustSize();
}

// The label shows the text with any padding, while the spoken name takes it trimmed: with the name
// "Score %1", a text of "  120" is read as "Score 120".
void show_score(QLabel* label, const char* name, const std::string& text) {
  const QString t = QString::fromStdString(text);
  label->setText(t);
  label->setAccessibleName(QString::fromUtf8(name).arg(t.trimmed()));
}

void name_previews(const main_controls& c, const std::array<cell_value, next_count>& next) {
  for (int i = 0; i < next_count; ++i) c.next_color[i]->setAccessibleName(preview_slot_name(i, next[i]));
  c.label1->setAccessibleName(previews_name(next));
}

}  // namespace zanbo
