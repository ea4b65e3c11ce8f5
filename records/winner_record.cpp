#include "records/winner_record.h"

#include <QTextBoundaryFinder>

namespace zanbo {

QString fitted_name(const QString& text) {
  qsizetype cut = text.size();
  if (cut > name_length) {
    // The last place where a player would see a character end, within the 20 code units of the field.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(name_length);
    cut = graphemes.isAtBoundary() ? name_length : graphemes.toPreviousBoundary();
    if (cut < 0) cut = 0;
    // Text with stray surrogates can mislead the boundary finder; a valid pair is still never halved.
    if (cut > 0 && text[cut - 1].isHighSurrogate() && text[cut].isLowSurrogate()) --cut;
  }
  QString name = text.left(cut);
  name.append(QString(name_length - name.size(), QChar(u' ')));
  return name;
}

}  // namespace zanbo
