#pragma once
// Qt's own texts (a text view's context menu, a line edit's) in Russian, like every text of the game.
#include <QTranslator>

namespace zanbo {

// Loads Qt's Russian translation of its widgets (qtbase_ru.qm from Qt's translations folder) into
// `texts` and installs it in the running application. False when the file is not there: Qt's texts
// then stay English and the game goes on.
bool install_qt_russian(QTranslator& texts);

}  // namespace zanbo
