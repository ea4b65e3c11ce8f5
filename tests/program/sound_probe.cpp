// Plays the program's sounds through the real sound path (sound_player on the sound server)
// at given moments, so a test can record what a sound server makes of exact cases.
// Usage:
//   sound_probe play STEP...      STEP is NAME/MODE/MS: s1..s4, i (interrupting) or n (no-stop),
//                                 milliseconds after the first step; or off/MS, on/MS: the game's
//                                 sound setting turned off or on; ends 700 ms after the last
//   sound_probe latency COUNT SOURCE
//                                 records SOURCE with parec and prints, for COUNT requests of "s4",
//                                 the delay from play() to its first audible sample, then the median
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "window/presentation/sound_assets.h"
#include "window/presentation/sound_player.h"

namespace {

using zanbo::play_mode;
using zanbo::sound;

struct step {
  sound s;
  play_mode mode;
  int at_ms;
  std::optional<bool> sound_on = std::nullopt;  // set: the step turns sound off or on and plays nothing
};

bool parse_step(const QString& text, step& out) {
  const QStringList parts = text.split('/');
  if (parts.size() == 2 && (parts[0] == "off" || parts[0] == "on")) {
    bool ok = false;
    out = {sound::s1, play_mode::no_stop, parts[1].toInt(&ok), parts[0] == "on"};
    return ok && out.at_ms >= 0;
  }
  if (parts.size() != 3) return false;
  const int n = parts[0].mid(1).toInt();
  if (!parts[0].startsWith('s') || n < 1 || n > 4) return false;
  if (parts[1] != "i" && parts[1] != "n") return false;
  bool ok = false;
  out = {static_cast<sound>(n), parts[1] == "i" ? play_mode::interrupting : play_mode::no_stop,
         parts[2].toInt(&ok)};
  return ok && out.at_ms >= 0;
}

int play(const QStringList& args) {
  std::vector<step> steps;
  for (const QString& a : args) {
    step s{};
    if (!parse_step(a, s)) {
      std::fprintf(stderr, "bad step %s\n", qPrintable(a));
      return 2;
    }
    steps.push_back(s);
  }
  zanbo::sound_player player;
  QElapsedTimer clock;
  clock.start();
  int last = 0;
  for (const step& s : steps) {
    last = std::max(last, s.at_ms);
    QTimer::singleShot(s.at_ms, Qt::PreciseTimer, qApp, [&player, &clock, s] {
      if (s.sound_on) {
        player.enable(*s.sound_on);
        std::printf("%lld ms: sound %s\n", static_cast<long long>(clock.elapsed()), *s.sound_on ? "on" : "off");
        std::fflush(stdout);
        return;
      }
      const bool refused = s.mode == play_mode::no_stop && player.playing();
      player.play(s.s, s.mode);
      std::printf("%lld ms: %s %s%s\n", static_cast<long long>(clock.elapsed()), qPrintable(zanbo::sound_name(s.s)),
                  s.mode == play_mode::interrupting ? "interrupting" : "no-stop", refused ? " (refused)" : "");
      std::fflush(stdout);
    });
  }
  QTimer::singleShot(last + 700, qApp, [] { QCoreApplication::exit(0); });
  return QApplication::exec();
}

// The delay is measured up to the moment its chunk reaches us, less what follows it in the chunk.
// The recorder's latency counts in; but a null sink renders a block ahead of the clock, so a figure
// can also be short by up to a block, and a delay under a block can come out below zero.
int latency(int count, const QString& source) {
  zanbo::sound_player player;
  QProcess rec;
  rec.setProgram("parec");
  rec.setArguments({"--device=" + source, "--raw", "--format=s16le", "--rate=44100", "--channels=1",
                    "--latency-msec=2"});
  QElapsedTimer clock;
  clock.start();
  qint64 asked_at = -1;      // ms on `clock` of the request we wait for, -1 when none
  qint64 quiet_since = -1;   // ms since the recording has been silent
  int started = 0;
  std::vector<double> delays;
  QByteArray carry;
  QObject::connect(&rec, &QProcess::readyReadStandardOutput, &rec, [&] {
    const qint64 arrived_ns = clock.nsecsElapsed();
    carry += rec.readAllStandardOutput();
    const qsizetype n = carry.size() / 2;
    qsizetype first_loud = -1;
    for (qsizetype i = 0; i < n; ++i) {
      const int v = qint16(quint16(quint8(carry[2 * i]) | quint8(carry[2 * i + 1]) << 8));
      if (std::abs(v) > 300) {
        first_loud = i;
        break;
      }
    }
    carry.remove(0, n * 2);
    const qint64 now_ms = arrived_ns / 1'000'000;
    if (first_loud < 0) {
      if (quiet_since < 0) quiet_since = now_ms;
    } else {
      quiet_since = -1;
      if (asked_at >= 0) {
        const double heard_ms = arrived_ns / 1e6 - double(n - first_loud) * 1000.0 / 44100;
        delays.push_back(heard_ms - double(asked_at) / 1e6);
        std::printf("delay %.1f ms\n", delays.back());
        std::fflush(stdout);
        asked_at = -1;
      }
    }
  });
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
    const qint64 now = clock.nsecsElapsed();
    if (asked_at >= 0 && now - asked_at > 2'000'000'000) {
      std::printf("no sound within 2 s of request %d\n", started);
      QCoreApplication::exit(1);
      return;
    }
    // The next request once the last has been heard and 200 ms of silence have followed it.
    if (asked_at < 0 && quiet_since >= 0 && now / 1'000'000 - quiet_since > 200) {
      if (started == count) {
        QCoreApplication::exit(0);
        return;
      }
      ++started;
      quiet_since = -1;
      asked_at = clock.nsecsElapsed();
      player.play(sound::s4, play_mode::interrupting);
    }
  });
  rec.start();
  if (!rec.waitForStarted(5000)) {
    std::fprintf(stderr, "parec did not start\n");
    return 1;
  }
  tick.start(5);
  const int rc = QApplication::exec();
  rec.kill();
  rec.waitForFinished(2000);
  if (rc != 0 || delays.empty()) return rc ? rc : 1;
  std::sort(delays.begin(), delays.end());
  std::printf("median delay from play() to the first sample: %.1f ms over %zu requests (min %.1f, max %.1f)\n",
              delays[delays.size() / 2], delays.size(), delays.front(), delays.back());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() >= 2 && args[0] == "play") return play(args.mid(1));
  if (args.size() == 3 && args[0] == "latency") return latency(args[1].toInt(), args[2]);
  std::fprintf(stderr, "usage: sound_probe play NAME/MODE/MS... | latency COUNT SOURCE\n");
  return 2;
}
