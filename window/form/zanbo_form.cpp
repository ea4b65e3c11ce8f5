/*
 * Joins the rules in game_ to Qt. Board presses, keys and menu choices go into game_, which
 * answers through the screen overrides, and those pass each change on to the controls, menus,
 * sound player and winners' store. Handlers that can move the game on then wake Timer1 and call
 * run_game_end(). The end of a game is only noted while the rules run; its dialogs open
 * afterwards, and the table's record is then handed back to the game.
 */
#include "zanbo_form.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>

#include "common/app_icon.h"
#include "common/file_names.h"
#include "texts/window_texts.h"
#include "window/form/board_widget.h"
#include "window/form/infoform.h"
#include "window/form/main_keys.h"
#include "window/form/picture_cell.h"
#include "window/form/window_place.h"
#include "window/game_end/game_end.h"
#include "window/game_end/pending_entry.h"
#include "window/presentation/help_launcher.h"
#include "window/presentation/sound_player.h"
#include "window/process/spare_descriptors.h"

namespace zanbo {

zanbo_form::zanbo_form(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint) {
  setWindowTitle(QString::fromUtf8(texts::program_title));
  setWindowIcon(window_icon());
  // pending_ keeps a reference to winners_, which is declared before it and so is destroyed after
  // it.
  pending_ = std::make_unique<pending_entry>(winners_);
  winners_.make_room_with([] { return std::make_shared<spare_descriptors_for_a_save>(); });
  build_controls();
  menus_ = build_menus(menuBar(), {[this](int i) { game_menu_Click(i); }, [this](int i) { param_menu_Click(i); },
                                   [this](int i) { help_menu_Click(i); }});
  // mark_sound() and play() use sound_ unchecked, and enable_undo() and its like use menus_ the
  // same way, so both must be filled before anything makes the rules call the screen.
  sound_ = std::make_unique<sound_player>();
  add_main_keys(this, menus_, [this] { game_menu_Click(game_item::undo); });
  // Last of the building: the typeface is chosen on a second thread while the rest is made.
  set_label_fonts(controls_);
  connect(&Timer1, &sleeping_timer::timeout, this, &zanbo_form::Timer1_Timer);
  Form_Load();
  Timer1.start();
  // An entry that lands later may have raised the record; during the game end's dialogs the record
  // rises only once they have closed.
  connect(pending_.get(), &pending_entry::settled, this, [this] {
    if (!in_game_end_) follow_record(winners_.record());
  });
}

// Defaulted here, where the types behind the unique_ptr members are complete; the header only
// declares them.
zanbo_form::~zanbo_form() = default;

void zanbo_form::build_controls() {
  // Qualified because the plain name would find this member function instead of the free one.
  controls_ = zanbo::build_controls(this, game_);
  for (picture_cell* c : controls_.field) {
    // Without tracking, Qt sends moves only while a button is held, and eventFilter() would miss a
    // mouse passing over the cells.
    c->setMouseTracking(true);
    c->installEventFilter(this);
    connect(c, &picture_cell::pressed, this, [this](int index) {
      // Only a mouse press hides the cursor; a key press calls field_MouseDown() directly and
      // leaves it showing.
      cursor_.hide();
      field_MouseDown(index);
    });
  }
}

// Null when no child label bears that name.
QLabel* zanbo_form::label(const char* name) const {
  return findChild<QLabel*>(QString::fromLatin1(name));
}

// ---- board, menus, clock ----

void zanbo_form::field_MouseDown(int Index) {
  game_.field_MouseDown(static_cast<int16>(Index));
  // Every sound of a game follows a press on the board (the mouse's or the cursor's): a game left
  // alone holds nothing of the sound server.
  sound_->prepare();
  Timer1.wake();
  run_game_end();
}

void zanbo_form::game_menu_Click(int Index) {
  switch (Index) {
    case game_item::new_game:
      game_.newgame();
      break;
    case game_item::finish:
      game_.fingame();
      break;
    case game_item::undo:
      game_.undo_proc();
      break;
    case game_item::exit:
      // close() returns here, so the calls below the switch still run; run_game_end() does nothing
      // once unloaded_ is set.
      close();
      break;
    default:
      break;
  }
  Timer1.wake();
  run_game_end();
}

void zanbo_form::param_menu_Click(int Index) {
  switch (Index) {
    case param_item::sound:
      // sound_on() is a number: 0 switches the sound on, any other value switches it off.
      game_.set_sound(game_.sound_on() == 0);
      break;
    case param_item::show_next:
      game_.set_show_next(!game_.show_next());
      if (game_.show_next()) controls_.board->previews_shown();
      break;
    case param_item::winners_table:
      follow_record(show_current_table(this, winners_, *pending_));
      break;
    default:
      break;
  }
}

void zanbo_form::help_menu_Click(int Index) {
  switch (Index) {
    case help_item::about: {
      infoform box(this);
      add_help_key(&box);
      box.exec();
      break;
    }
    case help_item::help_file:
      show_help(QString::fromLatin1(help_document_name));
      break;
    default:
      break;
  }
}

// False while a modal dialog is open. exec() runs its own event loop, so ticks can still arrive
// then, and the rules are told on each one.
bool zanbo_form::window_enabled() const { return QApplication::activeModalWidget() == nullptr; }

void zanbo_form::Timer1_Timer() {
  game_.Timer1_Timer(window_enabled());
  // The 81st ball landed in this tick: the game end's dialogs wait until the tick has returned, so
  // the clock goes on meanwhile.
  if (game_end_due_) QMetaObject::invokeMethod(this, &zanbo_form::run_game_end, Qt::QueuedConnection);
}

// ---- the screen the rules draw on ----

void zanbo_form::show_cell(int cell, int sprite) { controls_.field[cell]->set_sprite(sprite); }

void zanbo_form::show_next(int slot, int sprite) { controls_.next_color[slot]->set_sprite(sprite); }

void zanbo_form::set_score_text(const std::string& text) {
  show_score(controls_.score_label[0], texts::player_score_name, text);
}

void zanbo_form::set_record_text(const std::string& text) {
  show_score(controls_.score_label[1], texts::winner_score_name, text);
}

void zanbo_form::enable_finish(bool on) { menus_.game_menu[game_item::finish]->setEnabled(on); }

void zanbo_form::enable_undo(bool on) { menus_.game_menu[game_item::undo]->setEnabled(on); }

void zanbo_form::mark_sound(bool on) {
  menus_.param_menu[param_item::sound]->setChecked(on);
  sound_->enable(on);
}

void zanbo_form::show_previews(bool on) {
  menus_.param_menu[param_item::show_next]->setChecked(on);
  controls_.label1->setVisible(on);
  for (auto* slot : controls_.next_color) slot->setVisible(on);
}

void zanbo_form::play(sound s, play_mode m) { sound_->play(s, m); }

void zanbo_form::beep() { sound_player::beep(); }

void zanbo_form::report(const what_happened& what) {
  controls_.board->take(what);
  if (what.what == what_happened::kind::next_colours) name_previews(controls_, what.next);
  if (what.what == what_happened::kind::new_game) winners_.new_game();
}

// The rules have ended the game; its dialogs run only once the rules have returned.
void zanbo_form::game_ended(int16 score) {
  // Opening a dialog here would run an event loop inside the rules' call, and a tick could enter
  // the game half way through it.
  game_end_due_ = true;
  end_score_ = score;
}

void zanbo_form::run_game_end() {
  // The flag is cleared before any dialog opens, so a queued call and one from a press cannot both
  // show the same game end.
  if (!std::exchange(game_end_due_, false) || unloaded_) return;
  in_game_end_ = true;
  const game_end_result end = finish_game(this, winners_, *pending_, end_score_);
  in_game_end_ = false;
  // Makes up for what the settled handler skipped: if the record went from 400 to 450 during the
  // dialogs, 450 reaches the game here.
  follow_record(end.record);
  controls_.board->game_end_done(end.place);
}

void zanbo_form::follow_record(int16 record) {
  // Any difference counts, so a lower record is taken over too.
  if (record != game_.record()) game_.set_record(record);
}

// ---- keyboard cursor and overview ----

void zanbo_form::keyPressEvent(QKeyEvent* event) {
  // The overview has first claim; a key it takes never reaches the cursor, and one neither takes
  // goes to QMainWindow.
  if (overview_.take_key(*event) || cursor_.take_key(*event, [this](int cell) { field_MouseDown(cell); })) {
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool zanbo_form::eventFilter(QObject* watched, QEvent* event) {
  // The move is only observed, then handed on as usual.
  if (event->type() == QEvent::MouseMove && qobject_cast<picture_cell*>(watched) != nullptr) cursor_.hide();
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace zanbo
