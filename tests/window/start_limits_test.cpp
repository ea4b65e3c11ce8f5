// What a start does under each kind of limit, and the limits it refuses to start under, from the
// numbers alone.
#include <gtest/gtest.h>

#include "window/process/start_limits.h"

namespace zanbo::testing {
namespace {

// Feeds made-up limits to `plan_start`, `cannot_start` and `too_little_address_space` and compares
// the plan or the refusal text they return. The limits are passed as values and none is set on the
// process, so the cases cannot disturb each other. Thresholds are tried on both sides, such as
// 1023 and 1024 processes.
constexpr rlim_t kib = 1024;
constexpr rlim_t mib = 1024 * kib;

struct plan_case {
  const char* what;
  // In order: address space in bytes, processes, stack in bytes, file descriptors.
  start_limits limits;
  bool speed_threads, keep_painting_thread, early_bus_thread, one_heap;
  std::size_t thread_stack;
};

TEST(start_plan, each_limit_changes_only_what_it_needs) {
  constexpr rlim_t none = RLIM_INFINITY;
  // `ulimit -v` and `-s` count in KiB, so those rows multiply by `kib`; `-u` and `-n` are plain
  // counts.
  const plan_case cases[] = {
      // A desktop's usual limits: nothing is done beyond what Qt does itself.
      {"no limit", {none, none, none, none}, true, false, false, false, 0},
      {"the kernel's own process limit", {none, 63000, 8 * mib, 1024}, true, false, false, false, 0},
      {"ulimit -u 100", {none, 100, 8 * mib, 1024}, false, true, true, false, 0},
      {"ulimit -u 1023", {none, 1023, 8 * mib, 1024}, false, true, true, false, 0},
      {"ulimit -u 1024", {none, 1024, 8 * mib, 1024}, true, false, false, false, 0},
      {"ulimit -v 400000", {400000 * kib, none, 8 * mib, 1024}, false, true, false, true, 1 * mib},
      {"ulimit -s 256", {none, none, 256 * kib, 1024}, true, false, false, false, 1 * mib},
      {"ulimit -s 1024", {none, none, 1 * mib, 1024}, true, false, false, false, 0},
      {"ulimit -n 255", {none, none, 8 * mib, 255}, false, false, false, false, 0},
      {"ulimit -n 256", {none, none, 8 * mib, 256}, true, false, false, false, 0},
  };
  for (const plan_case& c : cases) {
    SCOPED_TRACE(c.what);
    // All five fields are compared in each row, so a limit that switches on something extra fails
    // too.
    const start_plan p = plan_start(c.limits);
    EXPECT_EQ(p.speed_threads, c.speed_threads);
    EXPECT_EQ(p.keep_painting_thread, c.keep_painting_thread);
    EXPECT_EQ(p.early_bus_thread, c.early_bus_thread);
    EXPECT_EQ(p.one_heap, c.one_heap);
    EXPECT_EQ(p.thread_stack, c.thread_stack);
  }
}

struct refusal_case {
  start_limits limits;
  const char* says;  // nullptr: it starts
};

TEST(start_plan, a_start_without_room_says_why_in_russian) {
  constexpr rlim_t none = RLIM_INFINITY;
  const refusal_case cases[] = {
      {{none, none, 8 * mib, 1024}, nullptr},
      {{none, none, 255 * kib, 1024}, "winzanbo: стек слишком мал (ulimit -s 255); игре нужно не меньше 256 КиБ\n"},
      {{none, none, 256 * kib, 1024}, nullptr},
      {{none, none, 8 * mib, 10}, "winzanbo: слишком мало файловых дескрипторов (ulimit -n 10); игре нужно не меньше 11\n"},
      {{none, none, 8 * mib, 11}, nullptr},
      {{none, 3, 8 * mib, 1024}, "winzanbo: слишком мало процессов (ulimit -u 3); игре нужно не меньше 4 потоков\n"},
      {{none, 4, 8 * mib, 1024}, nullptr},
      // The address space is judged by what is left of it, where the start maps it.
      {{100 * mib, none, 8 * mib, 1024}, nullptr},
  };
  for (const refusal_case& c : cases) {
    const std::optional<std::string> why = cannot_start(c.limits);
    if (c.says == nullptr) {
      // The message is streamed only when the check fails, so an empty `why` is not dereferenced.
      EXPECT_FALSE(why.has_value()) << *why;
    } else {
      // The fallback text turns an unexpected start into an ordinary mismatch.
      EXPECT_EQ(why.value_or("(starts)"), c.says);
    }
  }
  // The limit is printed in KiB as given, while the need is rounded up to a whole thousand: 140001
  // becomes 141000.
  EXPECT_EQ(too_little_address_space(100000 * kib, 140001 * kib),
            "winzanbo: слишком мало памяти (ulimit -v 100000); игре нужно не меньше 141000 КиБ\n");
}

}  // namespace
}  // namespace zanbo::testing
