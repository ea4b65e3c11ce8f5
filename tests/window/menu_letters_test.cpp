// Which Russian letter a key stands for, and that every access letter of the menus has its key.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "form_fixture.h"
#include "window/form/menu_letters.h"

namespace zanbo::testing {
namespace {

QKeyEvent key_event(int key, const QString& text, quint32 scan_code) {
  return QKeyEvent(QEvent::KeyPress, key, Qt::AltModifier, scan_code, 0, 0, text);
}

TEST(menu_letters, a_key_stands_for_the_russian_letter_it_carries) {
  struct one_case {
    int key;
    const char16_t* text;
    quint32 scan_code;  // XKB key code, 0 where the platform gives none
    char16_t letter;    // 0: none
  };
  const one_case cases[] = {
      {Qt::Key_C, u"c", 54, u'с'},    // Alt+C: «Справка»
      {Qt::Key_B, u"b", 56, u'и'},    // «Игра»
      {Qt::Key_Q, u"q", 24, u'й'},    // the first key of the top row
      {Qt::Key_Period, u".", 60, u'ю'},
      {Qt::Key_QuoteLeft, u"`", 49, u'ё'},
      {Qt::Key_G, u"", 0, u'п'},      // no key code, no text: by the key
      {Qt::Key_J, u"J", 0, u'о'},     // no key code: by the US letter
      {0x421, u"с", 54, 0},           // typed in the Russian group already: Qt's own business
      {Qt::Key_F1, u"", 67, 0},
      {Qt::Key_1, u"1", 10, 0},
  };
  for (const one_case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.text).toStdString() + " " + std::to_string(c.scan_code));
    const QKeyEvent e = key_event(c.key, QString::fromUtf16(c.text), c.scan_code);
    EXPECT_EQ(russian_letter(e), c.letter == 0 ? QChar() : QChar(c.letter));
  }
}

using menu_letters_form = form_fixture;

TEST_F(menu_letters_form, every_access_letter_of_the_menus_has_a_key) {
  zanbo_form& f = open_form();
  QString letters;
  for (QAction* top : f.menuBar()->actions()) {
    QList<QAction*> items{top};
    if (top->menu() != nullptr) items << top->menu()->actions();
    for (QAction* a : items) {
      const QKeySequence m = QKeySequence::mnemonic(a->text());
      if (!m.isEmpty()) letters += QChar(static_cast<char16_t>(m[0].key())).toLower();
    }
  }
  EXPECT_EQ(letters.size(), 12);  // three menus and their nine items
  for (const QChar letter : letters) {
    bool found = false;
    for (quint32 code = 8; code < 256 && !found; ++code)
      found = russian_letter(key_event(Qt::Key_unknown, QStringLiteral("x"), code)) == letter;
    EXPECT_TRUE(found) << "no key carries «" << QString(letter).toStdString() << "»";
  }
}

}  // namespace
}  // namespace zanbo::testing
