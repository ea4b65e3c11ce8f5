#pragma once
// The winners' table file as bytes: 15 records of 22 bytes, no header. A record is a 20-byte name in
// windows-1251 and the points as a signed 16-bit little-endian number.
#include <QByteArray>
#include <QByteArrayView>

#include "records/winner_record.h"

namespace zanbo {

inline constexpr int record_bytes = 22;
inline constexpr int table_bytes_size = record_bytes * table_places;  // 330

// One record from the bytes that are there: a record cut short reads its missing bytes as zero, so an
// empty view gives the entry that was never filled.
winner_record parse_record(QByteArrayView bytes);

// The table from the start of a file; bytes past the 330th are not looked at.
winners_list parse_table(QByteArrayView bytes);

QByteArray record_bytes_of(const winner_record& entry);

// The 330 bytes of the whole table, entry 0 first.
QByteArray table_bytes(const winners_list& winners);
inline QByteArray table_bytes(const winners_table& table) { return table_bytes(table.winners); }

}  // namespace zanbo
