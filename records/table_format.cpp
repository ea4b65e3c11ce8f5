/*
 * Turns file bytes into winner entries and back, the table functions going record by record
 * through the single-record ones.
 */
#include "records/table_format.h"

#include "records/ansi_names.h"

namespace zanbo {

winner_record parse_record(QByteArrayView bytes) {
  QByteArray whole = bytes.first(std::min<qsizetype>(bytes.size(), record_bytes)).toByteArray();
  // Keeps the fixed offsets below valid for a short record: 5 bytes get 17 zeros.
  whole.append(QByteArray(record_bytes - whole.size(), '\0'));
  winner_record entry;
  entry.name = decode_name(QByteArrayView(whole).first(name_length));
  // Unsigned, or a low byte from 0x80 up would sign-extend over the high one; FE FF gives 0xFFFE,
  // then -2.
  const auto lo = static_cast<unsigned char>(whole[name_length]);
  const auto hi = static_cast<unsigned char>(whole[name_length + 1]);
  entry.points = static_cast<int16>(static_cast<std::uint16_t>(lo | (hi << 8)));
  return entry;
}

winners_list parse_table(QByteArrayView bytes) {
  winners_list winners;
  for (int k = 0; k < table_places; ++k) {
    const qsizetype at = qsizetype{k} * record_bytes;
    if (at >= bytes.size()) break;  // wholly beyond the end: stays never filled
    winners[k] = parse_record(bytes.sliced(at));
  }
  return winners;
}

QByteArray record_bytes_of(const winner_record& entry) {
  // The points land at offset 20 only if encode_name gives exactly name_length bytes.
  QByteArray out = encode_name(entry.name);
  const auto p = static_cast<std::uint16_t>(entry.points);
  out.append(static_cast<char>(p & 0xFF));
  out.append(static_cast<char>(p >> 8));
  return out;
}

QByteArray table_bytes(const winners_list& winners) {
  QByteArray out;
  out.reserve(table_bytes_size);
  for (const winner_record& entry : winners) out.append(record_bytes_of(entry));
  return out;
}

}  // namespace zanbo
