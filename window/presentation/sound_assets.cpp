/*
 * Turns a sound into its name, the name into a resource path and the path into bytes. A missing
 * resource becomes an empty path, then empty bytes, which parse_wave rejects, so each step needs
 * no error handling of its own.
 */
#include "window/presentation/sound_assets.h"

#include <QFile>

#include "window/presentation/wave_file.h"

namespace zanbo {
namespace {

QString existing(const QString& path) { return QFile::exists(path) ? path : QString(); }

}  // namespace

QByteArray read_resource(const QString& path) {
  if (path.isEmpty()) return {};
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString sound_name(sound s) { return QStringLiteral("s%1").arg(static_cast<int>(s)); }

QString sound_resource(const QString& name) {
  if (name.isEmpty()) return {};
  // Lowering the name makes "S2" find ":/sounds/s2.wav".
  return existing(QStringLiteral(":/sounds/%1.wav").arg(name.toLower()));
}

std::chrono::microseconds sound_duration(sound s) {
  const auto info = parse_wave(read_resource(sound_resource(sound_name(s))));
  return info ? wave_duration(*info) : std::chrono::microseconds{0};
}

}  // namespace zanbo
