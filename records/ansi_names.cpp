#include "records/ansi_names.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

#include "records/winner_record.h"

namespace zanbo {

namespace {
constexpr const char* code_page = "windows-1251";
}

QString decode_name(QByteArrayView bytes) {
  QStringDecoder decoder(code_page);
  QString name = decoder.decode(bytes);
  if (!decoder.hasError() && name.size() == bytes.size()) return name;
  // The code page maps every byte to one character; should a conversion ever fail, keep the bytes' own
  // values instead, one character each.
  name.clear();
  for (const char b : bytes) name.append(QChar(static_cast<unsigned char>(b)));
  return name;
}

bool code_page_holds(QStringView text) {
  QStringEncoder encoder(code_page);
  const QByteArray bytes = encoder.encode(text);
  // One byte for each character: a pair of surrogates is none the page has.
  return !encoder.hasError() && bytes.size() == text.size();
}

QByteArray encode_name(const QString& name) {
  QByteArray out;
  out.reserve(name_length);
  // Made anew in place after a failure: resetState() leaves the ICU converter's error standing, and a
  // moved encoder's error reports go astray.
  std::optional<QStringEncoder> encoder;
  encoder.emplace(code_page);
  qsizetype i = 0;
  while (i < name.size() && out.size() < name_length) {
    // One code point at a time, so that a character the page lacks becomes exactly one "?".
    const qsizetype n =
        (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) ? 2 : 1;
    const QByteArray b = encoder->encode(QStringView(name).sliced(i, n));
    if (encoder->hasError() || b.size() != 1) {
      out.append('?');
      encoder.emplace(code_page);
    } else {
      out.append(b);
    }
    i += n;
  }
  if (out.size() < name_length) out.append(QByteArray(name_length - out.size(), ' '));
  return out;
}

}  // namespace zanbo
