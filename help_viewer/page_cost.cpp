#include "help_viewer/page_cost.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

#include "help_viewer/help_page.h"
#include "help_viewer/page_styles.h"

namespace zanbo {
namespace {

// A size that can only make a page taller: one that would shorten it counts as none.
qreal at_least_0(qreal size) { return size > 0 ? size : 0; }

// The tallest a line of characters in `font` can be in a block of format `block` (a pixel more for
// the layout's rounding).
qreal line_height(qreal font_line, const QTextBlockFormat& block) {
  const qreal line = font_line + 1, asked = block.lineHeight();
  switch (block.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
      return line * std::max<qreal>(asked, 100) / 100;
    case QTextBlockFormat::FixedHeight:
    case QTextBlockFormat::MinimumHeight:
      return std::max(line, asked);
    case QTextBlockFormat::LineDistanceHeight:
      return line + std::max<qreal>(asked, 0);
    default:
      return line;
  }
}

// What a frame adds around its blocks: margins, padding and border, a fixed height, and for a table
// the spacing between its rows and the padding and border of its cells.
qreal frame_height(QTextFrame* frame) {
  const QTextFrameFormat f = frame->frameFormat();
  qreal height =
      at_least_0(f.topMargin()) + at_least_0(f.bottomMargin()) + 2 * (at_least_0(f.padding()) + at_least_0(f.border()));
  if (f.height().type() == QTextLength::FixedLength) height += at_least_0(f.height().rawValue());
  if (auto* table = qobject_cast<QTextTable*>(frame)) {
    const QTextTableFormat t = table->format();
    height += (table->rows() + 1) * at_least_0(t.cellSpacing()) + table->rows() * 2 * at_least_0(t.cellPadding());
    for (int r = 0; r < table->rows(); ++r) {
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(r, c);
        if (cell.row() != r || cell.column() != c) continue;
        const QTextTableCellFormat cf = cell.format().toTableCellFormat();
        height += at_least_0(cf.topPadding()) + at_least_0(cf.bottomPadding()) + at_least_0(cf.topBorder()) +
                  at_least_0(cf.bottomBorder());
      }
    }
  }
  for (QTextFrame* child : frame->childFrames()) height += frame_height(child);
  return height;
}

// The tables of a frame and the frames inside it: how deep they go, how many, how many places.
struct tables_seen {
  int deepest = 0, count = 0;
  qint64 places = 0;
};

void see_tables(QTextFrame* frame, int depth, tables_seen& seen) {
  if (auto* table = qobject_cast<QTextTable*>(frame)) {
    seen.deepest = std::max(seen.deepest, ++depth);
    ++seen.count;
    seen.places += qint64(table->rows()) * table->columns();
  }
  for (QTextFrame* child : frame->childFrames()) see_tables(child, depth, seen);
}

}  // namespace

qreal page_height_bound(QTextDocument& doc) { return page_height_bound(doc, doc.defaultFont()); }

qreal page_height_bound(QTextDocument& doc, const QFont& font) {
  QHash<int, qreal> font_lines;  // by character format
  const auto font_line = [&](int index, const QTextCharFormat& f) {
    auto known = font_lines.find(index);
    if (known == font_lines.end()) {
      known = font_lines.insert(index, QFontMetricsF(f.font().resolve(font)).lineSpacing());
    }
    return *known;
  };
  qreal height = frame_height(doc.rootFrame());
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextBlockFormat f = b.blockFormat();
    // A block's own line, the one an empty block has too.
    height += at_least_0(f.topMargin()) + at_least_0(f.bottomMargin()) +
              line_height(font_line(b.charFormatIndex(), b.charFormat()), f);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment piece = it.fragment();
      const QTextCharFormat c = piece.charFormat();
      const qreal each = c.isImageFormat() ? at_least_0(drawn_size(doc, c.toImageFormat()).height()) + 1
                                           : line_height(font_line(piece.charFormatIndex(), c), f);
      height += piece.length() * each;
    }
  }
  return height;
}

bool page_fits(QTextDocument& doc) { return page_fits(doc, doc.defaultFont()); }

bool page_fits(QTextDocument& doc, const QFont& font) {
  tables_seen tables;
  see_tables(doc.rootFrame(), 0, tables);
  if (tables.deepest > help_table_depth || tables.count > help_page_tables || tables.places > help_table_cells)
    return false;
  return page_height_bound(doc, font) <= help_page_height;
}

}  // namespace zanbo
