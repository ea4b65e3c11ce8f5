/*
 * Walks a parsed document and brings the sizes held in its formats within fixed limits before
 * layout. Reading and changing are kept apart: gather goes through blocks and fragments and
 * records a small format for each place that needs one, then cap_page_styles merges these in with
 * a cursor and rewrites lists and frames through their own objects. The helpers share one
 * convention: a property is written to the target format only if it had to change, and the result
 * tells whether that happened. drawn_size also serves the height bound in page_cost.cpp.
 */
#include "help_viewer/page_styles.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace zanbo {
namespace {

// One size a format may hold, and the most it may be either way.
struct size_cap {
  int property;
  qreal most;
};

constexpr qreal length = help_length_cap;
// BlockIndent counts levels, not pixels, so it has a limit of its own. Line height is not in this
// list because its unit depends on a second property; block_caps_of deals with it.
constexpr size_cap block_caps[] = {
    {QTextFormat::BlockTopMargin, length},  {QTextFormat::BlockBottomMargin, length},
    {QTextFormat::BlockLeftMargin, length}, {QTextFormat::BlockRightMargin, length},
    {QTextFormat::TextIndent, length},      {QTextFormat::BlockIndent, help_indent_levels}};
// The point limit comes to 72 * 3 / 4 = 54. Letter spacing may be per cent or pixels, so
// char_caps_of caps it separately.
constexpr size_cap char_caps[] = {{QTextFormat::FontPixelSize, help_font_pixels},
                                  {QTextFormat::FontPointSize, help_font_pixels * 3 / 4},
                                  {QTextFormat::FontWordSpacing, length}};
// Plain frames and tables share this list: cap_size passes over the table properties where a
// format has none.
constexpr size_cap frame_caps[] = {{QTextFormat::FrameBorder, length},       {QTextFormat::FrameMargin, length},
                                   {QTextFormat::FramePadding, length},      {QTextFormat::FrameTopMargin, length},
                                   {QTextFormat::FrameBottomMargin, length}, {QTextFormat::FrameLeftMargin, length},
                                   {QTextFormat::FrameRightMargin, length},  {QTextFormat::TableCellSpacing, length},
                                   {QTextFormat::TableCellPadding, length}};
constexpr size_cap cell_caps[] = {
    {QTextFormat::TableCellTopPadding, length},  {QTextFormat::TableCellBottomPadding, length},
    {QTextFormat::TableCellLeftPadding, length}, {QTextFormat::TableCellRightPadding, length},
    {QTextFormat::TableCellTopBorder, length},   {QTextFormat::TableCellBottomBorder, length},
    {QTextFormat::TableCellLeftBorder, length},  {QTextFormat::TableCellRightBorder, length}};
constexpr size_cap list_caps[] = {{QTextFormat::ListIndent, help_indent_levels}};

// `value` within `most` either way (a value that is no number at all counts as none).
qreal within(qreal value, qreal most) { return std::isnan(value) ? 0 : std::clamp(value, -most, most); }

// Puts `property` of `from` within `most` into `into`, as the type it is held in; true when it had to.
bool cap_size(const QTextFormat& from, int property, qreal most, QTextFormat& into) {
  // An absent property stays absent, so a default the page left alone is not overridden.
  if (!from.hasProperty(property)) return false;
  const QVariant held = from.property(property);
  const qreal value = held.toDouble(), capped = within(value, most);
  // NaN is unequal even to itself, so it does not return here and is replaced by 0.
  if (capped == value) return false;
  // QTextFormat's integer getter gives 0 for a property held as a double, so an indent of 20 has
  // to go back as the int 8, not as 8.0.
  if (held.userType() == QMetaType::Int)
    into.setProperty(property, int(capped));
  else
    into.setProperty(property, capped);
  return true;
}

// `from` and `into` may be the same format, as in cap_frames: each value is read before its own
// property is written.
template <size_t n>
bool cap_sizes(const QTextFormat& from, const size_cap (&caps)[n], QTextFormat& into) {
  bool capped = false;
  // The |= calls cap_size whatever came before, so one capped size does not hide the later ones.
  for (const size_cap& c : caps) capped |= cap_size(from, c.property, c.most, into);
  return capped;
}

// A width or height: fixed ones within the drawn side, shares within the whole.
QTextLength capped_length(const QTextLength& l) {
  // Negative lengths become 0: a fixed -50 gives 0 and 5000 gives 2048, while a share of 250 per
  // cent gives 100. A variable length passes unchanged.
  switch (l.type()) {
    case QTextLength::FixedLength:
      return QTextLength(l.type(), std::max<qreal>(0, within(l.rawValue(), help_drawn_side)));
    case QTextLength::PercentageLength:
      return QTextLength(l.type(), std::max<qreal>(0, within(l.rawValue(), 100)));
    default:
      return l;
  }
}

// The property may hold a single length, such as a frame's width, or a list of them, such as a
// table's column widths; the stored type decides which path is taken.
bool cap_lengths(const QTextFormat& from, int property, QTextFormat& into) {
  if (!from.hasProperty(property)) return false;
  const QVariant held = from.property(property);
  if (held.userType() == qMetaTypeId<QTextLength>()) {
    const QTextLength l = held.value<QTextLength>(), capped = capped_length(l);
    if (capped == l) return false;
    into.setProperty(property, capped);
    return true;
  }
  QList<QTextLength> ls = from.lengthVectorProperty(property);
  bool changed = false;
  // exchange stores the capped length and hands back the old one, so the comparison is old against
  // new.
  for (QTextLength& l : ls) changed |= std::exchange(l, capped_length(l)) != l;
  if (changed) into.setProperty(property, ls);
  return changed;
}

// A size held in per cent or in pixels, as `type_property` of `from` says: `percent_type` the one.
bool cap_either(const QTextFormat& from, int property, int type_property, int percent_type, QTextFormat& into) {
  // The same number has a different limit by unit: a line height of 600 becomes 400 when
  // proportional, 288 otherwise.
  const bool percent = from.intProperty(type_property) == percent_type;
  return cap_size(from, property, percent ? help_proportion_cap : help_length_cap, into);
}

// The sizes of a block that must change, or nothing.
std::optional<QTextBlockFormat> block_caps_of(const QTextBlockFormat& f) {
  // Starts empty and receives just the changed properties, so merging it later leaves the rest of
  // the block's format as it was.
  QTextBlockFormat capped;
  bool any = cap_sizes(f, block_caps, capped);
  any |=
      cap_either(f, QTextFormat::LineHeight, QTextFormat::LineHeightType, QTextBlockFormat::ProportionalHeight, capped);
  any |= cap_lengths(f, QTextFormat::BlockTrailingHorizontalRulerWidth, capped);
  return any ? std::optional(capped) : std::nullopt;
}

// The sizes of characters that must change, or nothing.
std::optional<QTextCharFormat> char_caps_of(QTextDocument& doc, const QTextCharFormat& f) {
  QTextCharFormat capped;
  bool any = cap_sizes(f, char_caps, capped);
  any |= cap_either(f, QTextFormat::FontLetterSpacing, QTextFormat::FontLetterSpacingType, QFont::PercentageSpacing,
                    capped);
  if (f.isImageFormat()) {
    // Measured from the uncapped format, since a side the page does not name follows from the
    // other one and the picture's proportions.
    const QSizeF drawn = drawn_size(doc, f.toImageFormat());
    if (drawn.width() > help_drawn_side || drawn.height() > help_drawn_side) {
      // Both sides are written even if one was too long; otherwise drawn_size would work out the
      // missing one again. A 100 x 1000 picture with a width of 1000 is drawn 1000 x 10000 and
      // becomes 1000 x 2048.
      capped.setProperty(QTextFormat::ImageWidth, std::min(drawn.width(), help_drawn_side));
      capped.setProperty(QTextFormat::ImageHeight, std::min(drawn.height(), help_drawn_side));
      any = true;
    }
  }
  return any ? std::optional(capped) : std::nullopt;
}

// Works on full copies of the formats, not on small ones, because setFrameFormat and setFormat
// replace a format instead of merging into it.
void cap_frames(QTextFrame* frame) {
  QTextFrameFormat f = frame->frameFormat();
  bool any = cap_sizes(f, frame_caps, f);
  any |= cap_lengths(f, QTextFormat::FrameWidth, f);
  any |= cap_lengths(f, QTextFormat::FrameHeight, f);
  any |= cap_lengths(f, QTextFormat::TableColumnWidthConstraints, f);
  if (any) frame->setFrameFormat(f);
  if (auto* table = qobject_cast<QTextTable*>(frame)) {
    for (int r = 0; r < table->rows(); ++r) {
      for (int c = 0; c < table->columns(); ++c) {
        QTextTableCell cell = table->cellAt(r, c);
        if (cell.row() != r || cell.column() != c) continue;  // the rest of a spanning cell
        QTextCharFormat cf = cell.format();
        if (cap_sizes(cf, cell_caps, cf)) cell.setFormat(cf);
      }
    }
  }
  for (QTextFrame* child : frame->childFrames()) cap_frames(child);
}

// Changes gathered while the page is read, made once it has been: a change splits fragments.
struct changes {
  std::vector<std::pair<int, QTextBlockFormat>> blocks;               // at a block's position
  std::vector<std::pair<int, QTextCharFormat>> block_chars;           // a block's own characters' format
  std::vector<std::pair<std::pair<int, int>, QTextCharFormat>> runs;  // characters from, to
  std::set<QTextList*> lists;
};

changes gather(QTextDocument& doc) {
  changes out;
  // Formats are judged once per format index: a long page tends to repeat a few formats, and
  // judging a picture's may mean fetching the picture.
  QHash<int, std::optional<QTextBlockFormat>> blocks;
  QHash<int, std::optional<QTextCharFormat>> chars;
  const auto chars_of = [&](int index, const QTextCharFormat& f) {
    auto known = chars.find(index);
    return known != chars.end() ? *known : *chars.insert(index, char_caps_of(doc, f));
  };
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    auto block = blocks.find(b.blockFormatIndex());
    if (block == blocks.end()) block = blocks.insert(b.blockFormatIndex(), block_caps_of(b.blockFormat()));
    if (*block) out.blocks.emplace_back(b.position(), **block);
    if (const auto own = chars_of(b.charFormatIndex(), b.charFormat()))
      out.block_chars.emplace_back(b.position(), *own);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (const auto capped = chars_of(f.charFormatIndex(), f.charFormat()))
        out.runs.push_back({{f.position(), f.position() + f.length()}, *capped});
    }
    // Each item of a list is a block that leads to the same list object; the set keeps it once.
    if (QTextList* list = b.textList()) out.lists.insert(list);
  }
  return out;
}

}  // namespace

QSizeF drawn_size(QTextDocument& doc, const QTextImageFormat& image) {
  const bool has_width = image.hasProperty(QTextFormat::ImageWidth);
  const bool has_height = image.hasProperty(QTextFormat::ImageHeight);
  QSizeF size(image.width(), image.height());
  // With both sides named the picture is not needed, so it is not fetched.
  if (has_width && has_height) return size;
  const QVariant picture = doc.resource(QTextDocument::ImageResource, QUrl(image.name()));
  const QSizeF own = picture.userType() == QMetaType::QImage ? QSizeF(picture.value<QImage>().size())
                                                             : QSizeF(picture.value<QPixmap>().size());
  if (!has_width && !has_height) return own;
  // Keeps the divisions below from dividing by zero when the picture has no size; the side not
  // named counts as 0.
  if (own.isEmpty()) return QSizeF(has_width ? size.width() : 0, has_height ? size.height() : 0);
  // A 200 x 100 picture with a width of 50 gets a height of 50 * 100 / 200 = 25.
  if (has_width)
    size.setHeight(size.width() * own.height() / own.width());
  else
    size.setWidth(size.height() * own.width() / own.height());
  return size;
}

void cap_page_styles(QTextDocument& doc) {
  // Merging formats adds and removes no characters, so the positions recorded here hold through
  // all the loops below.
  const changes todo = gather(doc);
  QTextCursor cursor(&doc);
  for (const auto& [position, capped] : todo.blocks) {
    cursor.setPosition(position);
    cursor.mergeBlockFormat(capped);
  }
  // A block's own character format is separate from that of its text, and it sets the line height
  // of an empty block, which has no run to cap.
  for (const auto& [position, capped] : todo.block_chars) {
    cursor.setPosition(position);
    cursor.mergeBlockCharFormat(capped);
  }
  for (const auto& [run, capped] : todo.runs) {
    cursor.setPosition(run.first);
    // Keeping the anchor selects the run: from 10 to 15 covers five characters, and the merge
    // applies to these alone.
    cursor.setPosition(run.second, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(capped);
  }
  for (QTextList* list : todo.lists) {
    QTextListFormat f = list->format();
    if (cap_sizes(f, list_caps, f)) list->setFormat(f);
  }
  cap_frames(doc.rootFrame());
}

}  // namespace zanbo
