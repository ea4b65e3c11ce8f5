// The main window on the Wayland compositor the calling script started: it opens, plays a move, ends
// through its close box, and writes back the position it read, since a Wayland client cannot place
// itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "window/form/picture_cell.h"
#include "window/form/zanbo_form.h"

namespace zanbo {
namespace {

QByteArray read_all(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A ball with an empty neighbour: a move there always has a path.
std::pair<int, int> a_short_move(const game& g) {
  for (int k = 0; k < cells; ++k) {
    if (g.board()[k] == 0) continue;
    const int r = row_of(k), c = column_of(k);
    for (auto [dr, dc] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}}) {
      if (r + dr < 0 || r + dr >= side || c + dc < 0 || c + dc >= side) continue;
      const int to = (r + dr) * side + c + dc;
      if (g.board()[to] == 0) return {k, to};
    }
  }
  return {-1, -1};
}

TEST(wayland, the_window_plays_a_move_and_writes_back_the_place_it_read) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString old_dir = QDir::currentPath();
  QDir::setCurrent(dir.path());
  {
    QFile ini(dir.filePath(QStringLiteral("winzanbo.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Main]\r\nSound = No\r\nNext = Yes\r\nStartX = 3007\r\nStartY = -97\r\n");
  }
  {
    zanbo_form form;
    QSignalSpy unloaded(&form, &zanbo_form::unloaded);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, 10000)) << "the compositor never showed the window";

    const auto [from, to] = a_short_move(form.state());
    ASSERT_GE(from, 0);
    const int balls = form.state().ball_count();
    const int colour = form.state().board()[from];
    QTest::mouseClick(form.cell(from), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseClick(form.cell(to), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(form.state().board()[to], colour);  // the cell it left may take one of the new balls
    EXPECT_EQ(form.state().ball_count(), balls + 3) << "three new balls follow a move that completes nothing";

    ASSERT_TRUE(form.close());
    EXPECT_EQ(unloaded.count(), 1);
  }
  const QByteArray ini = read_all(dir.filePath(QStringLiteral("winzanbo.ini")));
  EXPECT_EQ(ini.toStdString(), "[Main]\r\nSound = No\r\nNext = Yes\r\nStartX = 3007\r\nStartY = -97\r\n");
  QDir::setCurrent(old_dir);
}

}  // namespace
}  // namespace zanbo
