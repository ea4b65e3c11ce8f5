/*
 * Lets the Russian access letters of the menus work while a Latin keyboard group is active. An
 * event filter on the window and its menus finds the Russian letter on the pressed key, checks
 * that a menu or item uses it, and then swallows the press and sends a Russian one in its place,
 * which Qt handles as usual.
 */
#include "window/form/menu_letters.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStringView>
#include <QWidget>

namespace zanbo {

namespace {

// The letter keys of a keyboard, row by row, as the Russian layout and the US layout label them;
// the first XKB key code of each row (evdev codes + 8).
struct key_row {
  unsigned first_code;
  QStringView russian;
  QStringView latin;
};
constexpr key_row key_rows[] = {
    {24, u"йцукенгшщзхъ", u"qwertyuiop[]"},
    {38, u"фывапролджэ", u"asdfghjkl;'"},
    {52, u"ячсмитьбю", u"zxcvbnm,."},
    {49, u"ё", u"`"},
};

QChar by_key_code(unsigned code) {
  for (const key_row& row : key_rows) {
    // The first test keeps the unsigned subtraction from wrapping. Code 26 is 2 past the first
    // row's 24 and gives "у"; codes between the rows, such as 36, give nothing.
    if (code >= row.first_code && code - row.first_code < static_cast<unsigned>(row.russian.size()))
      return row.russian[code - row.first_code];
  }
  return {};
}

QChar by_latin_letter(QChar latin) {
  for (const key_row& row : key_rows) {
    // Both strings of a row must stay in step, since the position found in one is used in the
    // other.
    const qsizetype at = row.latin.indexOf(latin.toLower());
    if (at >= 0) return row.russian[at];
  }
  return {};
}

// The action among `actions` whose access letter is `letter`.
QAction* with_letter(const QList<QAction*>& actions, QChar letter) {
  const auto wanted = static_cast<int>(letter.toUpper().unicode());
  for (QAction* a : actions) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
    // The mnemonic carries Alt with the letter, so only its key part is compared, in upper case as
    // Qt's key codes have it. Hidden actions do not count.
    if (!mnemonic.isEmpty() && mnemonic[0].key() == wanted && a->isVisible()) return a;
  }
  return nullptr;
}

// The same key press as typed in the Russian group: Qt's own access keys take it from there.
void send_russian(QWidget* to, QChar letter, Qt::KeyboardModifiers modifiers) {
  // The text must be the Cyrillic letter: this event passes through the same filter again, and
  // russian_letter() gives nothing for it, which lets it through to Qt instead of being sent round
  // without end.
  QKeyEvent press(QEvent::KeyPress, static_cast<int>(letter.toUpper().unicode()), modifiers, QString(letter));
  QCoreApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, static_cast<int>(letter.toUpper().unicode()), modifiers, QString(letter));
  QCoreApplication::sendEvent(to, &release);
}

class russian_letters final : public QObject {
 public:
  russian_letters(QWidget* window, QMenuBar* bar) : QObject(window), window_(window), bar_(bar) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (auto* menu = qobject_cast<QMenu*>(watched)) return in_menu(menu, key);
    if (watched == window_ && key.modifiers() == Qt::AltModifier) return on_bar(key);
    return false;
  }

 private:
  bool on_bar(const QKeyEvent& key) {
    const QChar letter = russian_letter(key);
    // A letter that no menu on the bar uses leaves the press untouched for the window.
    if (letter.isNull() || with_letter(bar_->actions(), letter) == nullptr) return false;
    QWidget* focus = window_->focusWidget();
    send_russian(focus != nullptr ? focus : window_, letter, Qt::AltModifier);
    return true;
  }

  static bool in_menu(QMenu* menu, const QKeyEvent& key) {
    // Presses with Ctrl or other modifiers are left alone; Shift and Alt are passed on with the
    // letter.
    if (key.modifiers() & ~(Qt::ShiftModifier | Qt::AltModifier)) return false;
    const QChar letter = russian_letter(key);
    if (letter.isNull() || with_letter(menu->actions(), letter) == nullptr) return false;
    send_russian(menu, letter, key.modifiers());
    return true;
  }

  QWidget* window_;
  QMenuBar* bar_;
};

}  // namespace

QChar russian_letter(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.size() == 1 && text[0].script() == QChar::Script_Cyrillic) return {};
  // A key code settles the matter: if it is in no row the result is null, without trying the typed
  // text.
  if (event.nativeScanCode() != 0) return by_key_code(event.nativeScanCode());
  if (text.size() == 1) return by_latin_letter(text[0]);
  // Alt may leave the text empty; the key then names the letter.
  const int k = event.key();
  // Only printable ASCII keys are looked up: Qt's key for Q is 0x51, which becomes "q" and then
  // "й".
  return k > 0x20 && k < 0x7f ? by_latin_letter(QChar(k)) : QChar();
}

void accept_russian_letters(QWidget* window, QMenuBar* bar) {
  auto* filter = new russian_letters(window, bar);
  window->installEventFilter(filter);
  // Only menus already on the bar get the filter, so they must be added before this call; submenus
  // are not reached.
  for (QAction* a : bar->actions()) {
    if (QMenu* menu = a->menu()) menu->installEventFilter(filter);
  }
}

void open_menu_bar(QWidget* window, QMenuBar* bar) {
  for (QAction* a : bar->actions()) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
    if (a->menu() == nullptr || mnemonic.isEmpty()) continue;
    QWidget* focus = window->focusWidget();
    // The event is already Russian, so the filter lets it pass. The return after it stops at the
    // first menu that has an access letter.
    send_russian(focus != nullptr ? focus : window, QChar(static_cast<char16_t>(mnemonic[0].key())).toLower(), Qt::AltModifier);
    return;
  }
}

}  // namespace zanbo
