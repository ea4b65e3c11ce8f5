// Qt's own texts in Russian, as the program installs them, and the help window's own ways.
#include <QAction>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMenu>
#include <QTranslator>

#include "form_fixture.h"
#include "common/qt_texts.h"
#include "help_viewer/help_window.h"
#include "common/app_icon.h"

namespace zanbo::testing {
namespace {

TEST(qt_texts, the_help_windows_context_menu_speaks_russian) {
  // Qt's translations are an optional package: without its file there is nothing to install.
  const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
  if (!QFileInfo::exists(file)) GTEST_SKIP() << file.toStdString() << " is not installed (qt6-translations-l10n)";
  QTranslator texts;
  ASSERT_TRUE(install_qt_russian(texts)) << file.toStdString() << " is there but was not installed";
  help_window window;
  window.setHtml(QStringLiteral("<p>Игра <a href=\"#x\">ссылка</a></p>"));
  window.selectAll();
  const QPoint on_link = window.cursorRect(window.document()->find(QStringLiteral("ссылка"))).center();
  std::unique_ptr<QMenu> menu(window.createStandardContextMenu(on_link));
  ASSERT_NE(menu, nullptr);
  QStringList shown;
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator()) shown << a->text().section(u'\t', 0, 0);  // the text before its shortcut
  }
  EXPECT_EQ(shown, (QStringList{QStringLiteral("&Копировать"), QStringLiteral("Скопировать &адрес ссылки"),
                                QStringLiteral("Выделить всё")}));
  // The game's own texts are no translator's business: "OK" stays "OK".
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("OK"));
  QCoreApplication::removeTranslator(&texts);
}

TEST(qt_texts, the_help_window_wears_the_games_icon_and_closes_by_keys) {
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    SCOPED_TRACE(keys.toString().toStdString());
    auto* help = new help_window;
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->open(QStringLiteral("no such help file"), {});
    help->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    EXPECT_EQ(help->windowIcon().pixmap(32).toImage(), window_icon().pixmap(32).toImage());
    QPointer<help_window> alive(help);
    QTest::keySequence(help->windowHandle(), keys);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull() || !alive->isVisible(); }, 2000));
  }
}

}  // namespace
}  // namespace zanbo::testing
