#pragma once
// The main window: owns the running game, shows what the rules tell it, owns the clock.
#include <QMainWindow>
#include <QPoint>
#include <array>
#include <memory>
#include <optional>

#include "records/winners_store.h"
#include "rules/game.h"
#include "window/form/board_cursor.h"
#include "window/form/main_controls.h"
#include "window/form/main_menus.h"
#include "window/form/overview_keys.h"
#include "window/form/sleeping_timer.h"

class QAction;
class QLabel;

namespace zanbo {

class pending_entry;
class sound_player;
class window_place;

class zanbo_form final : public QMainWindow, public ::zanbo::screen {
  Q_OBJECT
  friend class game_setup;  // tests and tools lay out positions in the game through it

 public:
  explicit zanbo_form(QWidget* parent = nullptr);
  ~zanbo_form() override;

  // What the rules ask of the window.
  void show_cell(int cell, int sprite) override;
  void show_next(int slot, int sprite) override;
  void set_score_text(const std::string& text) override;
  void set_record_text(const std::string& text) override;
  void enable_finish(bool on) override;
  void enable_undo(bool on) override;
  void mark_sound(bool on) override;
  void show_previews(bool on) override;
  void play(sound s, play_mode m) override;
  void beep() override;
  void report(const what_happened& what) override;
  void game_ended(int16 score) override;

  // Event handlers under the names the rest of the program knows them by.
  void field_MouseDown(int Index);
  void game_menu_Click(int Index);
  void param_menu_Click(int Index);
  void help_menu_Click(int Index);
  void Timer1_Timer();

  // For tests and tools that look inside: the game is read through its accessors; it changes only
  // through the window's own handlers.
  const game& state() const { return game_; }
  const winners_table& winners() const { return winners_.table(); }
  picture_cell* cell(int k) const { return controls_.field[k]; }
  picture_cell* preview(int i) const { return controls_.next_color[i]; }
  board_widget* board() const { return controls_.board; }
  QLabel* label(const char* name) const;
  // The menus' items by their names (game_item::undo, param_item::sound, help_item::about, ...).
  QAction* game_action(int i) const { return menus_.game_menu[i]; }
  QAction* param_action(int i) const { return menus_.param_menu[i]; }
  QAction* help_action(int i) const { return menus_.help_menu[i]; }
  sleeping_timer& timer() { return Timer1; }
  int cursor_cell() const { return cursor_.cell(); }
  // The frame position that will be written at exit, in twips.
  QPoint position_twips() const;
  // The table and the settings saved now from what the window already knows, asking nothing of the
  // display: for an end that may never reach the unload (a display stopped or gone). Nothing once
  // the window has unloaded.
  void save_before_leaving();

 signals:
  // The window has been unloaded (files saved); the program ends with it.
  void unloaded();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class form_draws final : public draws {
   public:
    std::optional<seeded_draws> generator;
    double u() override { return generator->u(); }
  };

  void build_controls();
  void Form_Load();
  void initgame();
  void Form_Unload();
  void save_files(QPoint position_twips);
  void apply_settings_position(std::optional<int> x_twips, std::optional<int> y_twips);
  bool window_enabled() const;
  void run_game_end();
  void follow_record(int16 record);

  form_draws draws_;
  game game_{*this, draws_};
  winners_store winners_;
  std::unique_ptr<pending_entry> pending_;  // an entry the table's lock holds back, tried again
  std::unique_ptr<sound_player> sound_;
  sleeping_timer Timer1{game_, this, [this] { return window_enabled(); }};

  main_controls controls_;
  main_menus menus_;
  board_cursor cursor_{controls_, game_};
  overview_keys overview_{controls_, game_, cursor_};

  bool unloaded_ = false;
  bool game_end_due_ = false;  // the rules have ended the game; its dialogs run once they have returned
  int16 end_score_ = 0;        // the score the game ended with
  bool in_game_end_ = false;   // its dialogs are open

  // Where the window stands, from the settings to the exit.
  std::unique_ptr<window_place> place_;
};

}  // namespace zanbo
