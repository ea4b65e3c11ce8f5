#include "window/process/start_limits.h"

#include <QString>
#include <string>

#include "texts/start_texts.h"

namespace zanbo {

namespace {

// Below this many processes for the user a limit was set by hand (the kernel's own default is
// above it on any machine with 256 MiB of memory): every thread counts.
constexpr rlim_t few_processes = 1024;
// Below this many descriptors the X connection, the event loop, the sound client and a save at once
// leave little room: a thread started for speed could take one the start cannot do without.
constexpr rlim_t few_descriptors = 256;
// The main thread, the X connection's reader, Qt's D-Bus thread and one painting thread.
constexpr rlim_t threads_needed = 4;
// Enough for fontconfig's parser, the deepest of what runs on a thread.
constexpr std::size_t thread_stack = std::size_t{1} << 20;
// The main thread's stack below which Qt's start-up overflows it (fontconfig's parser and the
// platform plugin's set-up run there).
constexpr rlim_t least_stack = rlim_t{256} << 10;
// The X connection, the event loop's wake-ups, the session's signals, fonts and the sound client,
// with a save's three files on top (the spare descriptors).
constexpr rlim_t least_descriptors = 11;

rlim_t kib(rlim_t bytes) { return bytes >> 10; }

// A catalogue's text with its numbers filled in.
template <typename... Numbers>
std::string said(const char* text, Numbers... numbers) {
  QString line = QString::fromUtf8(text);
  ((line = line.arg(static_cast<qulonglong>(numbers))), ...);
  return line.toStdString();
}

}  // namespace

start_limits current_start_limits() {
  start_limits l;
  rlimit r{};
  if (::getrlimit(RLIMIT_AS, &r) == 0) l.address_space = r.rlim_cur;
  if (::getrlimit(RLIMIT_NPROC, &r) == 0) l.processes = r.rlim_cur;
  if (::getrlimit(RLIMIT_STACK, &r) == 0) l.stack = r.rlim_cur;
  if (::getrlimit(RLIMIT_NOFILE, &r) == 0) l.descriptors = r.rlim_cur;
  return l;
}

start_plan plan_start(const start_limits& limits) {
  const bool few_threads = limits.processes < few_processes;
  const bool little_space = limits.address_space != RLIM_INFINITY;
  start_plan plan;
  plan.speed_threads = !few_threads && !little_space && limits.descriptors >= few_descriptors;
  plan.keep_painting_thread = few_threads || little_space;
  plan.early_bus_thread = few_threads;
  if (little_space || limits.stack < thread_stack) plan.thread_stack = thread_stack;
  plan.one_heap = little_space;
  return plan;
}

std::optional<std::string> cannot_start(const start_limits& limits) {
  if (limits.stack < least_stack) return said(texts::stack_too_small, kib(limits.stack), kib(least_stack));
  if (limits.descriptors < least_descriptors)
    return said(texts::too_few_descriptors, limits.descriptors, least_descriptors);
  if (limits.processes < threads_needed) return said(texts::too_few_processes, limits.processes, threads_needed);
  return std::nullopt;
}

std::string no_thread_to_be_had() { return said(texts::no_thread, threads_needed); }

std::string too_little_address_space(rlim_t limit, std::size_t needed) {
  // Rounded up to a round figure, as one would type it.
  const std::size_t thousands = ((needed >> 10) + 999) / 1000;
  return said(texts::too_little_memory, kib(limit), thousands * 1000);
}

}  // namespace zanbo
