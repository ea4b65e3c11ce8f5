#pragma once
// The turn's spoken notice: a notification object with no size that draws nothing, inside a status
// bar of its own (so screen readers tell the news without calling it a notification).
#include <QString>
#include <QWidget>

namespace zanbo {

class board_status final : public QWidget {
  Q_OBJECT

 public:
  explicit board_status(QWidget* parent);

  QString notice() const { return notice_; }
  // Carries `text` as the notification's name; each notice hides and shows it again, which screen
  // readers speak.
  void announce(const QString& text);

 private:
  QString notice_;
};

// The status bar the notice stands in; its accessible name says what it holds.
class notice_bar final : public QWidget {
  Q_OBJECT

 public:
  explicit notice_bar(QWidget* client);

  board_status* status() const { return status_; }

 private:
  board_status* status_;
};

}  // namespace zanbo
