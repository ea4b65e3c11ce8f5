/*
 * Retries a held-back entry from a timer: follow() starts it, and retry() refreshes the store on
 * each tick until the lock is no longer the obstacle.
 */
#include "window/game_end/pending_entry.h"

#include "records/winners_store.h"
#include "texts/window_texts.h"

namespace zanbo {

pending_entry::pending_entry(winners_store& winners, QObject* parent) : QObject(parent), winners_(winners) {
  timer_.setInterval(retry_ms);
  connect(&timer_, &QTimer::timeout, this, &pending_entry::retry);
}

void pending_entry::follow() {
  // Starting a running timer would restart its interval and put off the next try.
  if (winners_.waits_for_the_lock() && !timer_.isActive()) timer_.start();
}

void pending_entry::retry() {
  winners_.refresh();
  if (winners_.waits_for_the_lock()) return;
  // Stopped before the signal, so a slot may call follow() again.
  timer_.stop();
  emit settled();
}

QString waiting_notice(const winners_store& winners) {
  if (!winners.entry_waits()) return {};
  const char* when = winners.waits_for_the_lock() ? texts::entry_waits_for_the_lock : texts::entry_waits_for_the_exit;
  return QString::fromUtf8(texts::entry_waits).arg(QString::fromUtf8(winners.held_back())) + u' ' +
         QString::fromUtf8(when);
}

}  // namespace zanbo
