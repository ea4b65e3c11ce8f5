// The settings reader on arbitrary bytes: it must never fail, and what it read must survive being
// written as the five rows and read again.
#include <cstddef>
#include <cstdint>

#include "records/lenient_number.h"
#include "records/settings_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const zanbo::settings s = zanbo::parse_settings(bytes);
  (void)zanbo::lenient_whole_number(bytes);

  const QByteArray rows = zanbo::settings_bytes(s.sound_on, s.show_next, s.start_x.value_or(0), s.start_y.value_or(0));
  const zanbo::settings again = zanbo::parse_settings(rows);
  if (again.sound_on != s.sound_on || again.show_next != s.show_next || again.start_x != s.start_x.value_or(0) ||
      again.start_y != s.start_y.value_or(0)) {
    __builtin_trap();
  }
  return 0;
}
