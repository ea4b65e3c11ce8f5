#pragma once
// The real sound path: our own client of the sound server (PulseAudio, or PipeWire's pulse), run on
// the program's own event loop, so no thread of any library plays, loads or waits for us.
#include <memory>

#include "window/presentation/sound_backend.h"

namespace zanbo {

// Connects when told that a sound may soon be asked for (prepare()), or at the first request, and
// not before: until then libpulse is not even loaded. It keeps one playback stream, 16-bit mono at
// `pulse_rate`, fed from a sound_feed as the server asks for more, and corked while nothing plays.
// Requests made while it connects wait in the feed; without a server (or when it goes away) they are
// dropped, the error output hears of it once, and a request 5 s later tries again. Nothing is ever started: no autospawned server, no thread.
// Disabled, it holds no stream and no connection once the sound that played has been heard.
// `library` stands in for libpulse, which is otherwise opened at the first connection.
inline constexpr int pulse_rate = 48000;
struct pulse_library;
std::unique_ptr<sound_backend> make_pulse_sound_backend(const pulse_library* library = nullptr);

}  // namespace zanbo
