#pragma once
// The four sounds as the program carries them: their names and their place in the resources.
#include <QByteArray>
#include <QString>
#include <chrono>

#include "rules/screen.h"

namespace zanbo {

QString sound_name(sound s);  // "s1" .. "s4"
QByteArray read_resource(const QString& path);  // empty when there is no such resource
// Resource path of a sound asked for by name, case ignored ("s2", "S2"); empty when there is none.
QString sound_resource(const QString& name);
// Duration of the stored asset, zero when it is missing or unreadable.
std::chrono::microseconds sound_duration(sound s);

}  // namespace zanbo
