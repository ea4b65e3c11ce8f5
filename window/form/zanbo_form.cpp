#include "zanbo_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QShortcut>
#include <QTime>

#include "common/file_names.h"
#include "window/toolkit/dialog_font.h"
#include "window/form/program_title.h"
#include "window/process/spare_descriptors.h"
#include "window/game_end/game_end.h"
#include "window/game_end/playername_form.h"
#include "records/settings_file.h"
#include "window/form/board_widget.h"
#include "window/form/cell_names.h"
#include "window/form/client_area.h"
#include "window/form/infoform.h"
#include "window/form/menu_letters.h"
#include "window/form/picture_cell.h"
#include "window/form/window_place.h"
#include "window/presentation/help_viewer.h"
#include "window/presentation/sound_player.h"
#include "common/app_icon.h"
#include "window/presentation/sprites.h"

namespace zanbo {

namespace {

// The classic desktop colour; Qt offers no portable way to read the desktop's own.
const QColor desktop_colour{0, 128, 128};

// The label's font comes later, from set_label_fonts().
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

// F1 opens the help from `w`, and from the about box, which blocks the main window's keys.
void add_help_key(QWidget* w) {
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_F1), w), &QShortcut::activated, w,
                   [] { show_help(QString::fromLatin1(help_document_name)); });
}

}  // namespace

zanbo_form::zanbo_form(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint) {
  setWindowTitle(QString::fromUtf16(program_title));
  setWindowIcon(window_icon());
  build_controls();
  build_menus();
  sound_ = std::make_unique<sound_player>();
  add_keys();
  // Last of the building: the typeface is chosen on a second thread while the rest is made.
  set_label_fonts();
  Timer1.setTimerType(Qt::PreciseTimer);
  Timer1.setInterval(100);
  connect(&Timer1, &QTimer::timeout, this, &zanbo_form::Timer1_Timer);
  Form_Load();
  Timer1.start();
}

zanbo_form::~zanbo_form() = default;

void zanbo_form::build_controls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(client_width, client_height);
  client->setAutoFillBackground(true);
  QPalette pal = client->palette();
  pal.setColor(QPalette::Window, desktop_colour);
  client->setPalette(pal);
  setCentralWidget(client);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  label1_ = make_label(client, "label1", QStringLiteral("Следующие:"), {148, 8, 79, 16});
  player_label_[0] = make_label(client, "player_label0", QStringLiteral("Игрок"), {38, 24, 39, 16});
  player_label_[1] = make_label(client, "player_label1", QStringLiteral("Победитель"), {280, 24, 80, 16});
  const auto right = Qt::AlignRight | Qt::AlignVCenter;
  score_label_[0] = make_label(client, "score_label0", QString(), {15, 48, 90, 16}, right);
  score_label_[1] = make_label(client, "score_label1", QString(), {272, 48, 90, 16}, right);

  for (int i = 0; i < next_count; ++i) {
    next_color_[i] = new picture_cell(i, client);
    next_color_[i]->move(preview_left(i), previews_top);
  }
  board_ = new board_widget(client, game_);
  // The keyboard starts on the board; its keys go on up to the window.
  board_->setFocusPolicy(Qt::StrongFocus);
  board_->setFocus(Qt::OtherFocusReason);
  for (int k = 0; k < cells; ++k) {
    auto* c = new picture_cell(k, board_);
    board_->add_cell(c);
    c->move(cell_left(k), cell_top(k));
    c->setMouseTracking(true);
    c->installEventFilter(this);
    connect(c, &picture_cell::pressed, this, [this](int index) {
      hide_cursor();
      field_MouseDown(index);
    });
    field_[k] = c;
  }
}

void zanbo_form::set_label_fonts() {
  for (QLabel* l : {label1_, player_label_[0], player_label_[1], score_label_[0], score_label_[1]})
    l->setFont(label_font());
  // The three captions are as wide as their text; the scores keep their boxes.
  for (QLabel* l : {label1_, player_label_[0], player_label_[1]}) l->adjustSize();
}

void zanbo_form::build_menus() {
  struct item {
    const char* caption;
    bool separator;
  };
  auto add_menu = [this](int m, const QString& title, std::initializer_list<item> items,
                         QAction** actions, void (zanbo_form::*handler)(int)) {
    up_menu_[m] = menuBar()->addMenu(title);
    int index = 0;
    for (const item& it : items) {
      QAction* a = it.separator ? up_menu_[m]->addSeparator()
                                : up_menu_[m]->addAction(QString::fromUtf8(it.caption));
      actions[index] = a;
      const int i = index++;
      if (it.separator) continue;
      connect(a, &QAction::triggered, this, [this, i, handler] { (this->*handler)(i); });
    }
  };
  add_menu(0, QStringLiteral("&Игра"),
           {{"&Новая", false}, {"&Закончить", false}, {"&Отменить ход", false}, {"-", true},
            {"&Выход", false}},
           game_menu_.data(), &zanbo_form::game_menu_Click);
  add_menu(1, QStringLiteral("&Параметры"),
           {{"&Звук", false}, {"&Показать следующие", false}, {"-", true},
            {"&Таблица победителей", false}},
           param_menu_.data(), &zanbo_form::param_menu_Click);
  add_menu(2, QStringLiteral("&Справка"), {{"&О программе", false}, {"&Файл справки", false}},
           help_menu_.data(), &zanbo_form::help_menu_Click);
  game_menu_[2]->setEnabled(false);
  for (int i : {0, 1}) {
    param_menu_[i]->setCheckable(true);
    param_menu_[i]->setChecked(true);
  }
}

void zanbo_form::add_keys() {
  // Shortcuts that the menus do not show, so their texts stay as they are.
  add_help_key(this);
  const std::pair<QKeySequence, QAction*> hidden[] = {
      {Qt::CTRL | Qt::Key_N, game_menu_[0]}, {Qt::CTRL | Qt::Key_Q, game_menu_[4]}};
  for (const auto& [keys, action] : hidden)
    connect(new QShortcut(keys, this), &QShortcut::activated, action, &QAction::trigger);
  // Undo by key is answered also when there is nothing to take back (the menu item is disabled then).
  connect(new QShortcut(Qt::CTRL | Qt::Key_Z, this), &QShortcut::activated, this, [this] { game_menu_Click(2); });
  connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
          [this] { open_menu_bar(this, menuBar()); });
  accept_russian_letters(this, menuBar());
}

QLabel* zanbo_form::label(const char* name) const {
  return findChild<QLabel*>(QString::fromLatin1(name));
}

// ---- start-up and exit ----

void zanbo_form::Form_Load() {
  initgame();
  game_.newgame();
}

void zanbo_form::initgame() {
  const QTime now = QTime::currentTime();
  draws_.generator.emplace(static_cast<float>(now.msecsSinceStartOfDay() / 1000.0));

  game_.set_record(winners_.load(QString::fromLatin1(table_file_name)));

  game_.set_sound(true);
  game_.set_show_next(true);
  const settings s = read_settings(QString::fromLatin1(settings_file_name));
  game_.set_sound(s.sound_on);
  game_.set_show_next(s.show_next);
  apply_settings_position(s.start_x, s.start_y);
}

void zanbo_form::apply_settings_position(std::optional<int> x_twips, std::optional<int> y_twips) {
  place_ = std::make_unique<window_place>(this, menuBar()->sizeHint().height());
  place_->apply(x_twips, y_twips);
}

QPoint zanbo_form::position_twips() const { return place_->written_twips(); }

void zanbo_form::Form_Unload() { save_files(position_twips()); }

void zanbo_form::save_before_leaving() {
  if (unloaded_) return;
  // A name being typed when the display goes or the session ends is kept, as OK would keep it.
  if (const auto* names = findChild<playername_form*>(); names != nullptr && !names->typed_name().isEmpty())
    winners_.name_entry(names->typed_name());
  save_files(place_->known_twips());
}

void zanbo_form::save_files(QPoint p) {
  const spare_descriptors_for_a_save room;
  winners_.save();
  write_settings(QString::fromLatin1(settings_file_name), game_.sound_on() != 0, game_.show_next(), p.x(), p.y());
}

void zanbo_form::closeEvent(QCloseEvent* event) {
  if (!unloaded_) {
    unloaded_ = true;
    Form_Unload();
    game_.drop_turn();
    Timer1.stop();
    emit unloaded();
  }
  event->accept();
}

// ---- board, menus, clock ----

void zanbo_form::field_MouseDown(int Index) {
  game_.field_MouseDown(static_cast<int16>(Index));
  run_game_end();
}

void zanbo_form::game_menu_Click(int Index) {
  switch (Index) {
    case 0:
      game_.newgame();
      break;
    case 1:
      game_.fingame();
      break;
    case 2:
      game_.undo_proc();
      break;
    case 4:
      close();
      break;
    default:
      break;
  }
  run_game_end();
}

void zanbo_form::param_menu_Click(int Index) {
  switch (Index) {
    case 0:
      game_.set_sound(game_.sound_on() == 0);
      break;
    case 1:
      game_.set_show_next(!game_.show_next());
      if (game_.show_next()) board_->previews_shown();
      break;
    case 3:
      follow_record(show_current_table(this, winners_));
      break;
    default:
      break;
  }
}

void zanbo_form::help_menu_Click(int Index) {
  switch (Index) {
    case 0: {
      infoform box(this);
      add_help_key(&box);
      box.exec();
      break;
    }
    case 1:
      show_help(QString::fromLatin1(help_document_name));
      break;
    default:
      break;
  }
}

bool zanbo_form::window_enabled() const { return QApplication::activeModalWidget() == nullptr; }

void zanbo_form::Timer1_Timer() {
  game_.Timer1_Timer(window_enabled());
  // The 81st ball landed in this tick: the game end's dialogs wait until the tick has returned, so
  // the clock goes on meanwhile.
  if (game_end_due_) QMetaObject::invokeMethod(this, &zanbo_form::run_game_end, Qt::QueuedConnection);
}

// ---- the screen the rules draw on ----

void zanbo_form::show_cell(int cell, int sprite) { field_[cell]->set_sprite(sprite); }

void zanbo_form::show_next(int slot, int sprite) { next_color_[slot]->set_sprite(sprite); }

void zanbo_form::set_score_text(const std::string& text) {
  const QString t = QString::fromStdString(text);
  score_label_[0]->setText(t);
  score_label_[0]->setAccessibleName(QStringLiteral("Игрок: ") + t.trimmed());
}

void zanbo_form::set_record_text(const std::string& text) {
  const QString t = QString::fromStdString(text);
  score_label_[1]->setText(t);
  score_label_[1]->setAccessibleName(QStringLiteral("Победитель: ") + t.trimmed());
}

void zanbo_form::enable_finish(bool on) { game_menu_[1]->setEnabled(on); }

void zanbo_form::enable_undo(bool on) { game_menu_[2]->setEnabled(on); }

void zanbo_form::mark_sound(bool on) {
  param_menu_[0]->setChecked(on);
  sound_->enable(on);
}

void zanbo_form::show_previews(bool on) {
  param_menu_[1]->setChecked(on);
  label1_->setVisible(on);
  for (auto* slot : next_color_) slot->setVisible(on);
}

void zanbo_form::play(sound s, play_mode m) { sound_->play(s, m); }

void zanbo_form::beep() { sound_player::beep(); }

void zanbo_form::report(const what_happened& what) {
  board_->take(what);
  if (what.what == what_happened::kind::next_colours) update_accessible_previews(what.next);
  if (what.what == what_happened::kind::new_game) winners_.new_game();
}

// The rules have ended the game; its dialogs run only once the rules have returned.
void zanbo_form::game_ended(int16 score) {
  game_end_due_ = true;
  end_score_ = score;
}

void zanbo_form::run_game_end() {
  if (!std::exchange(game_end_due_, false) || unloaded_) return;
  const game_end_result end = finish_game(this, winners_, end_score_);
  follow_record(end.record);
  board_->game_end_done(end.place);
}

void zanbo_form::follow_record(int16 record) {
  if (record != game_.record()) game_.set_record(record);
}

// ---- keyboard cursor and screen readers ----

void zanbo_form::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left: move_cursor(-1, 0); break;
    case Qt::Key_Right: move_cursor(1, 0); break;
    case Qt::Key_Up: move_cursor(0, -1); break;
    case Qt::Key_Down: move_cursor(0, 1); break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (cursor_ >= 0 && event->modifiers() == Qt::NoModifier) {
        field_MouseDown(cursor_);
      } else {
        QMainWindow::keyPressEvent(event);
      }
      return;
    default:
      QMainWindow::keyPressEvent(event);
      return;
  }
  event->accept();
}

void zanbo_form::move_cursor(int d_column, int d_row) {
  if (cursor_ < 0) {
    // The first arrow shows the cursor where the player is most likely to start.
    cursor_ = game_.selected() >= 0 ? game_.selected() : cells / 2;
  } else {
    field_[cursor_]->set_cursor_shown(false);
    const int c = std::clamp(column_of(cursor_) + d_column, 0, side - 1);
    const int r = std::clamp(row_of(cursor_) + d_row, 0, side - 1);
    cursor_ = r * side + c;
  }
  field_[cursor_]->set_cursor_shown(true);
  board_->setFocus(Qt::OtherFocusReason);
  board_->cursor_moved(cursor_);
}

void zanbo_form::hide_cursor() {
  if (cursor_ < 0) return;
  field_[cursor_]->set_cursor_shown(false);
  cursor_ = -1;
  board_->cursor_moved(-1);
}

bool zanbo_form::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove && qobject_cast<picture_cell*>(watched) != nullptr) hide_cursor();
  return QMainWindow::eventFilter(watched, event);
}

void zanbo_form::update_accessible_previews(const std::array<cell_value, next_count>& next) {
  for (int i = 0; i < next_count; ++i) next_color_[i]->setAccessibleName(preview_slot_name(i, next[i]));
  label1_->setAccessibleName(previews_name(next));
}

}  // namespace zanbo
