#pragma once
// The main window: owns the running game, shows what the rules tell it, owns the clock.
#include <QMainWindow>
#include <QPoint>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

#include "records/winners_store.h"
#include "rules/game.h"

class QAction;
class QLabel;
class QMenu;

namespace zanbo {

class board_widget;
class pending_entry;
class picture_cell;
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
  picture_cell* cell(int k) const { return field_[k]; }
  picture_cell* preview(int i) const { return next_color_[i]; }
  board_widget* board() const { return board_; }
  QLabel* label(const char* name) const;
  QAction* game_action(int i) const { return game_menu_[i]; }
  QAction* param_action(int i) const { return param_menu_[i]; }
  QAction* help_action(int i) const { return help_menu_[i]; }
  QTimer& timer() { return Timer1; }
  int cursor_cell() const { return cursor_; }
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
  void build_menus();
  void set_label_fonts();
  void add_keys();
  void Form_Load();
  void initgame();
  void Form_Unload();
  void save_files(QPoint position_twips);
  void apply_settings_position(std::optional<int> x_twips, std::optional<int> y_twips);
  bool window_enabled() const;
  void move_cursor(int d_column, int d_row);
  void hide_cursor();
  void update_accessible_previews(const std::array<cell_value, next_count>& next);
  void run_game_end();
  void follow_record(int16 record);

  form_draws draws_;
  game game_{*this, draws_};
  winners_store winners_;
  std::unique_ptr<pending_entry> pending_;  // an entry the table's lock holds back, tried again
  std::unique_ptr<sound_player> sound_;
  QTimer Timer1;

  QLabel* label1_ = nullptr;
  std::array<QLabel*, 2> player_label_{};
  std::array<QLabel*, 2> score_label_{};
  board_widget* board_ = nullptr;  // the cells' container, the board's table for screen readers
  std::array<picture_cell*, cells> field_{};
  std::array<picture_cell*, next_count> next_color_{};
  std::array<QMenu*, 3> up_menu_{};
  std::array<QAction*, 5> game_menu_{};
  std::array<QAction*, 4> param_menu_{};
  std::array<QAction*, 2> help_menu_{};

  bool unloaded_ = false;
  bool game_end_due_ = false;  // the rules have ended the game; its dialogs run once they have returned
  int16 end_score_ = 0;        // the score the game ended with
  int cursor_ = -1;  // keyboard cursor cell, -1 while hidden

  // Where the window stands, from the settings to the exit.
  std::unique_ptr<window_place> place_;
};

}  // namespace zanbo
