#include "window/game_end/pending_entry.h"

#include "records/winners_store.h"

namespace zanbo {

pending_entry::pending_entry(winners_store& winners, QObject* parent) : QObject(parent), winners_(winners) {
  timer_.setInterval(retry_ms);
  connect(&timer_, &QTimer::timeout, this, &pending_entry::retry);
}

void pending_entry::follow() {
  if (winners_.waits_for_the_lock() && !timer_.isActive()) timer_.start();
}

void pending_entry::retry() {
  winners_.refresh();
  if (winners_.waits_for_the_lock()) return;
  timer_.stop();
  emit settled();
}

QString waiting_notice(const winners_store& winners) {
  if (!winners.entry_waits()) return {};
  const QString why = QString::fromUtf8(winners.held_back());
  return QStringLiteral("Запись ещё не сохранена: %1. ").arg(why) +
         (winners.waits_for_the_lock() ? QStringLiteral("Она будет сохранена, как только таблица освободится.")
                                       : QStringLiteral("Игра попробует сохранить её снова при выходе."));
}

}  // namespace zanbo
