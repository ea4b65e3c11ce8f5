#pragma once
// The settings file "winzanbo.ini" as bytes: the header "[Main]" and four rows "Sound = ", "Next = ",
// "StartX = ", "StartY = " with their values, each row ended by CR LF.
#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace zanbo {

struct settings {
  bool sound_on = true;
  bool show_next = true;
  std::optional<int> start_x, start_y;  // the main window's left and top edges in twips, when given
};

// Reads what the bytes give, item by item; a first item other than "[Main]" or a position beyond
// what a signed 32-bit number of twips holds ends the reading and keeps what was read until then.
// Items are cut at commas and row ends (CR LF, CR or LF); a last row without its row end is read.
// Blanks and tabs before and after an unquoted item are dropped. An item that begins with a double
// quote runs to the next one (or the end of the file); what follows it up to the next comma or row
// end is dropped.
settings parse_settings(QByteArrayView bytes);

// The five rows the program writes, CR LF after each.
QByteArray settings_bytes(bool sound_on, bool show_next, int x_twips, int y_twips);

}  // namespace zanbo
