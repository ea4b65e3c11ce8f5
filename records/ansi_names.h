#pragma once
// Names in the Cyrillic ANSI code page (windows-1251) of the table file, one byte per character.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace zanbo {

// Each byte becomes one character; every one of the 256 bytes has its own character, so a name read
// and written back unchanged keeps its bytes.
QString decode_name(QByteArrayView bytes);

// True when windows-1251 holds every character of `text`, so that it is kept as it is shown.
bool code_page_holds(QStringView text);

// Exactly 20 bytes: the characters in windows-1251, "?" for one it cannot hold, blanks after a name
// that comes out shorter, cut at 20 bytes.
QByteArray encode_name(const QString& name);

}  // namespace zanbo
