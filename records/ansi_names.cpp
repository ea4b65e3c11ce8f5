#include "records/ansi_names.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "records/winner_record.h"

namespace zanbo {

namespace {
constexpr const char* code_page = "windows-1251";
}

QString decode_name(QByteArrayView bytes) {
  QStringDecoder decoder(code_page);
  QString name;
  name.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const QString c = decoder.decode(bytes.sliced(i, 1));
    // The code page maps every byte; should a conversion ever fail, keep the byte's own value.
    if (decoder.hasError() || c.size() != 1) {
      decoder.resetState();
      name.append(QChar(static_cast<unsigned char>(bytes[i])));
    } else {
      name.append(c);
    }
  }
  return name;
}

QByteArray encode_name(const QString& name) {
  QByteArray out;
  out.reserve(name_length);
  qsizetype i = 0;
  while (i < name.size() && out.size() < name_length) {
    // One code point at a time, so that a character the page lacks becomes exactly one "?".
    const qsizetype n =
        (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) ? 2 : 1;
    QStringEncoder encoder(code_page);
    const QByteArray b = encoder.encode(QStringView(name).sliced(i, n));
    out.append(encoder.hasError() || b.size() != 1 ? QByteArray("?") : b);
    i += n;
  }
  if (out.size() < name_length) out.append(QByteArray(name_length - out.size(), ' '));
  return out;
}

}  // namespace zanbo
