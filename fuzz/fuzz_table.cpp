// The table reader on arbitrary bytes: it must never fail, and whatever it reads must write back as
// the file's first 330 bytes (zeros where the file is shorter).
#include <cstddef>
#include <cstdint>

#include "records/table_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const zanbo::winners_list winners = zanbo::parse_table(bytes);
  QByteArray expected = bytes.first(std::min<qsizetype>(bytes.size(), zanbo::table_bytes_size)).toByteArray();
  expected.append(QByteArray(zanbo::table_bytes_size - expected.size(), '\0'));
  for (const zanbo::winner_record& entry : winners) {
    if (entry.name.size() != zanbo::name_length) __builtin_trap();
  }
  if (zanbo::table_bytes(winners) != expected) __builtin_trap();
  return 0;
}
