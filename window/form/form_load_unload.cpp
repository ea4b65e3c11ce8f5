// The main window's start-up and exit: the random draws seeded, the table and the settings read
// before the first show, and both written when the window unloads (or sooner, when the session ends).
#include <QCloseEvent>
#include <QMenuBar>
#include <QTime>

#include "common/file_names.h"
#include "records/settings_file.h"
#include "window/form/window_place.h"
#include "window/form/zanbo_form.h"
#include "window/game_end/playername_form.h"
#include "window/process/spare_descriptors.h"

namespace zanbo {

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

}  // namespace zanbo
