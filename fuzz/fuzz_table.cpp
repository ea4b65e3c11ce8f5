// The table reader on arbitrary bytes: it must never fail, and whatever it reads must write back as
// the file's first 330 bytes (zeros where the file is shorter). The same bytes taken as a typed name
// (UTF-16, stray surrogates and all) must give a field of 20 characters and 20 bytes.
#include <cstddef>
#include <cstdint>

#include "records/ansi_names.h"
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

  const QString typed = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
  const QString name = zanbo::fitted_name(typed);
  if (name.size() != zanbo::name_length) __builtin_trap();
  qsizetype same = 0;
  while (same < name.size() && same < typed.size() && name[same] == typed[same]) ++same;
  for (qsizetype i = same; i < name.size(); ++i) {
    if (name[i] != u' ') __builtin_trap();  // past what was typed: only the blanks that fill the field
  }
  if (same > 0 && name[same - 1].isHighSurrogate() && same < typed.size() && typed[same].isLowSurrogate())
    __builtin_trap();  // a pair cut in half
  if (zanbo::encode_name(name).size() != zanbo::name_length) __builtin_trap();
  return 0;
}
