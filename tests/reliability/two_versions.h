#pragma once
// The two contents the save victim alternates between, so that whatever a kill leaves behind can be
// named: version 0 or version 1 of each file, whole, or a fault.
#include <QByteArray>
#include <QString>

#include "records/settings_format.h"
#include "records/table_format.h"
#include "records/winner_record.h"

namespace zanbo::reliability {

inline const QString table_name = QStringLiteral("winzanbo.tbl");
inline const QString settings_name = QStringLiteral("winzanbo.ini");

struct settings_version {
  bool sound_on, show_next;
  int x_twips, y_twips;
};

// Every field differs between the two, so a mix of old and new bytes matches neither.
inline constexpr settings_version settings_versions[2] = {{true, false, 1500, 3000}, {false, true, -45, 123456}};

inline winners_table table_version(int v) {
  winners_table t;
  for (int k = 0; k < table_places; ++k) {
    assign_name(t.winners[k], (v == 0 ? QStringLiteral("Первый %1") : QStringLiteral("second-%1")).arg(k));
    t.winners[k].points = static_cast<int16>(v == 0 ? 3000 - 7 * k : 20000 + 11 * k);
  }
  t.winners_dirty = true;  // save_winners writes only a table marked changed
  return t;
}

inline QByteArray table_image(int v) { return table_bytes(table_version(v)); }

inline QByteArray settings_image(int v) {
  const settings_version& s = settings_versions[v];
  return settings_bytes(s.sound_on, s.show_next, s.x_twips, s.y_twips);
}

// Which version a loaded table or settings value is, or -1 for neither.
inline int version_of(const winners_list& w) {
  for (int v = 0; v < 2; ++v) {
    const winners_table t = table_version(v);
    bool same = true;
    for (int k = 0; k < table_places && same; ++k)
      same = w[k].name == t.winners[k].name && w[k].points == t.winners[k].points;
    if (same) return v;
  }
  return -1;
}

inline int version_of(const settings& s) {
  for (int v = 0; v < 2; ++v) {
    const settings_version& e = settings_versions[v];
    if (s.sound_on == e.sound_on && s.show_next == e.show_next && s.start_x == e.x_twips && s.start_y == e.y_twips)
      return v;
  }
  return -1;
}

}  // namespace zanbo::reliability
