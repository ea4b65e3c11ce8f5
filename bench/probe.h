#pragma once
// What the whole-process probes share: the first frame of a window, CPU time, and the
// key=value lines scripts/bench.sh reads.
#include <QString>
#include <cstdint>
#include <functional>

class QObject;

class QWidget;

namespace zanbo_bench {

struct probe_mode {
  // first_frame: quit once the first frame is shown; clock: time the ticks over `seconds`; the
  // settled states (rest, blink, dialog) are entered, then "ready" is said and nothing more is done
  // until "quit" comes on stdin: run_measured --settled measures them from outside.
  enum kind { first_frame, clock, rest, blink, dialog } what = first_frame;
  int seconds = 0;
};
// first-frame | rest | dialog, and for the game blink | clock SECONDS; exits with a usage line on
// anything else.
probe_mode parse_mode(int argc, char** argv, bool game);

// The settled state is entered: says "ready" once what entering it set off has died down.
void say_ready_soon(QObject* context);
// Calls quit() when a line arrives on stdin (or stdin closes), waking for nothing else.
void quit_on_stdin(QObject* context, std::function<void()> quit);

std::int64_t monotonic_ns();
// CPU time of the whole process (every thread), user plus system.
double cpu_ms();

// Calls done() once, on the first turn of the event loop after the shown window was exposed and
// painted: by then its first frame has been handed to the window system.
void on_first_frame(QWidget* window, std::function<void()> done);

// Prints first_frame_since_main_ms and, when the runner passed its clock reading from just before
// it started us (ZANBO_BENCH_T0_NS, CLOCK_MONOTONIC), first_frame_since_exec_ms.
void print_first_frame(std::int64_t main_ns);

void print_value(const char* key, double value);
void print_count(const char* key, long long count);

}  // namespace zanbo_bench
