// What a help page may cost: the pictures it may show, the caps on its text before Qt parses it, the
// caps on its sizes once parsed, and the judge of its layout's cost before the layout.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <functional>

#include "help_viewer/help_image.h"
#include "help_viewer/help_page.h"
#include "help_viewer/page_cost.h"
#include "help_viewer/page_styles.h"

namespace zanbo {
namespace {

QByteArray repeated(int n, const QByteArray& text) { return text.repeated(n); }

// ---- the pictures a page may show ----

QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Only a void function may use ASSERT, so a failed save is reported with the format's name and
  // the caller carries on with whatever bytes were written.
  EXPECT_TRUE(image.save(&buffer, format)) << format;
  return bytes;
}

// One bit per pixel keeps the large pictures cheap: 2049 × 2049 takes about half a megabyte here,
// against some 16 MB at 32 bits. The fill is needed because QImage leaves new pixels
// uninitialised.
QImage mono(int width, int height) {
  QImage image(width, height, QImage::Format_Mono);
  image.fill(0);
  return image;
}

TEST(help_image, only_the_four_formats_by_their_bytes_and_under_the_caps) {
  // 3 × 2 is 6 pixels, so the rows that allow 6 and 5 pixels sit on the two sides of the limit:
  // the first is shown, the second refused. In the same way 2048 × 2048 is accepted and 2049 ×
  // 2049 refused.
  QImage small(3, 2, QImage::Format_RGB32);
  small.fill(Qt::red);
  const QByteArray png = encoded(small, "png");
  const struct {
    const char* name;
    QByteArray bytes;
    qint64 most_pixels;
    QSize shown;  // 0×0: nothing shown
  } cases[] = {
      {"PNG", png, help_image_pixels, {3, 2}},
      {"JPEG", encoded(small, "jpeg"), help_image_pixels, {3, 2}},
      // (Qt writes no GIF: a 1×1 one by hand)
      {"GIF",
       QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,\x00\x00\x00\x00"
                  "\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                  34),
       help_image_pixels,
       {1, 1}},
      {"BMP", encoded(small, "bmp"), help_image_pixels, {3, 2}},
      {"PNG of the pixel cap", encoded(mono(2048, 2048), "png"), help_image_pixels, {2048, 2048}},
      {"PNG over the pixel cap", encoded(mono(2049, 2049), "png"), help_image_pixels, {0, 0}},
      {"PNG wider than the side", encoded(mono(help_image_side + 1, 1), "png"), help_image_pixels, {0, 0}},
      {"PNG taller than the side", encoded(mono(1, help_image_side + 1), "png"), help_image_pixels, {0, 0}},
      {"PNG of what the page has left", png, 6, {3, 2}},
      {"PNG over what the page has left", png, 5, {0, 0}},
      {"PNG cut short", png.left(png.size() / 2), help_image_pixels, {0, 0}},
      {"SVG",
       "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4'/></svg>",
       help_image_pixels,
       {0, 0}},
      {"ICO", encoded(small, "ico"), help_image_pixels, {0, 0}},
      {"nothing", QByteArray(), help_image_pixels, {0, 0}},
  };
  // A refused picture is a null QImage, whose size is 0×0, so one comparison serves both outcomes.
  // Only the size is checked, not the colours.
  for (const auto& c : cases) EXPECT_EQ(decode_help_image(c.bytes, c.most_pixels).size(), c.shown) << c.name;
}

// ---- the caps on a page's text, before Qt parses it ----

// The document Qt makes of `html` once capped.
struct capped_document {
  explicit capped_document(const QByteArray& html) {
    doc.setPageSize(QSizeF(0, 0));  // parsed only: nothing here needs laying out
    doc.setHtml(capped_help_page(QString::fromUtf8(html)).html);
  }
  // Walks the frame tree from the root when called without a frame. The depth grows by one at a
  // table and by nothing at any other frame, so a table inside a plain frame inside a table counts
  // as 2. Cells are not frames: a nested table is a direct child of the table around it.
  int deepest_table(QTextFrame* frame = nullptr, int depth = 0) const {
    if (!frame) frame = doc.rootFrame();
    int deepest = depth;
    for (QTextFrame* child : frame->childFrames()) {
      const bool table = qobject_cast<QTextTable*>(child) != nullptr;
      deepest = std::max(deepest, deepest_table(child, depth + table));
    }
    return deepest;
  }
  // Lists the tables at every depth, an outer one before those inside it. The pointers belong to
  // `doc`, so they must not be used once this object is gone.
  QList<QTextTable*> tables(QTextFrame* frame = nullptr) const {
    if (!frame) frame = doc.rootFrame();
    QList<QTextTable*> all;
    for (QTextFrame* child : frame->childFrames()) {
      if (auto* t = qobject_cast<QTextTable*>(child)) all << t;
      all << tables(child);
    }
    return all;
  }
  // For a place covered by a span, cellAt returns the spanning cell, so a large span is met
  // several times, which does not change the maximum. Gives 0 when there is no table.
  int largest_span() const {
    int largest = 0;
    for (QTextTable* t : tables())
      for (int r = 0; r < t->rows(); ++r)
        for (int c = 0; c < t->columns(); ++c)
          largest = std::max({largest, t->cellAt(r, c).rowSpan(), t->cellAt(r, c).columnSpan()});
    return largest;
  }
  // Counts rows × columns, not cells: one row of 5 cells over 9 rows of one cell makes 10 × 5 = 50
  // places, though there are only 14 cells. The cast comes before the multiplication so that the
  // product is not taken in int.
  qint64 grid_places() const {
    qint64 places = 0;
    for (QTextTable* t : tables()) places += qint64(t->rows()) * t->columns();
    return places;
  }
  // Qt's import gives a nested list an indent one greater than that of the list around it, so the
  // largest indent found is the nesting depth. Blocks outside any list are skipped, and a page
  // with no list gives 0.
  int deepest_list() const {
    int deepest = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
      if (b.textList()) deepest = std::max(deepest, b.textList()->format().indent());
    return deepest;
  }
  // Each picture is one character in the document, and neighbouring pictures of equal format merge
  // into a single fragment. Adding fragment lengths therefore counts pictures, where counting
  // fragments would give 1 for a whole run of identical ones.
  int pictures() const {
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        n += it.fragment().charFormat().isImageFormat() * it.fragment().length();
    return n;
  }
  QString text() const { return doc.toPlainText(); }
  QTextDocument doc;
};

TEST(help_page, costly_shapes_are_capped_and_their_text_kept) {
  // All the openings come before all the closings, so the tables nest 22 deep with one "x" at each
  // level. Counting the x's then shows that the levels past the cap lost their table but not their
  // text.
  const capped_document tables(repeated(22, "<table><tr><td>x") + repeated(22, "</td></tr></table>"));
  EXPECT_EQ(tables.deepest_table(), help_table_depth);
  EXPECT_EQ(tables.text().count('x'), 22);

  const capped_document lists(repeated(40, "<ul><li>x") + repeated(40, "</ul>") + "<p>after</p>");
  EXPECT_EQ(lists.deepest_list(), help_list_depth);
  EXPECT_EQ(lists.text().count('x'), 40);

  // The spans are given both unquoted and quoted, and the second does not fit in 32 bits, so a
  // number too large for an int must also end at the cap.
  const capped_document spans("<table>" + repeated(50, "<tr><td rowspan=30000 colspan='99999999999'>x</td></tr>") +
                              "</table>");
  EXPECT_EQ(spans.largest_span(), help_span_cap);
  EXPECT_EQ(spans.text().count('x'), 50);

  // Qt's import takes the square of a page's list items, table parts and pictures: their number is capped.
  const capped_document items("<ul>" + repeated(help_list_items + 10, "<li>x</li>") + "</ul>");
  int listed = 0;
  for (QTextBlock b = items.doc.begin(); b.isValid(); b = b.next()) listed += b.textList() != nullptr;
  EXPECT_EQ(listed, help_list_items);
  EXPECT_EQ(items.text().count('x'), help_list_items + 10);
  // Each row spends two table parts, a row and a cell, so this asks for twice the cap. The first
  // half of the rows stays in the table, and the x's of the others remain as text.
  const capped_document rows("<table>" + repeated(help_table_parts, "<tr><td>x</td></tr>") + "</table>");
  // ASSERT rather than EXPECT, because the next line indexes the list and would read past its end
  // if no table had been made.
  ASSERT_EQ(rows.tables().size(), 1);
  EXPECT_EQ(rows.tables()[0]->rows(), help_table_parts / 2);
  EXPECT_EQ(rows.text().count('x'), help_table_parts);
  const capped_document pictures(repeated(help_page_pictures + 10, "<img width=1 height=1>"));
  EXPECT_EQ(pictures.pictures(), help_page_pictures);

  // Past the depth an element's tags go, not its text, and its end does not close an outer one.
  const QString divs =
      capped_help_page(QString::fromLatin1(repeated(100, "<div>") + "deep" + repeated(100, "</div>") + "<b>bold</b>"))
          .html;
  EXPECT_EQ(divs.count("<div>"), help_element_depth);
  // The ends must be dropped in step with the starts: a spare end tag would close an element that
  // was kept. The bold text comes after all the ends, where the depth is back to zero, so its tags
  // must survive.
  EXPECT_EQ(divs.count("</div>"), help_element_depth);
  EXPECT_TRUE(divs.endsWith("deep" + QString("</div>").repeated(help_element_depth) + "<b>bold</b>"));
}

TEST(help_page, tables_are_capped_by_their_number_and_their_grids) {
  // One wide row over many narrow ones: Qt gives every row the widest one's places.
  const capped_document wide("<table><tr>" + repeated(1999, "<td>x") + "</tr>" + repeated(1999, "<tr><td>y") +
                             "</table>");
  EXPECT_LE(wide.grid_places(), help_table_cells);
  // The lower bound keeps the cap from passing by throwing away far more of the table than it has
  // to.
  EXPECT_GT(wide.grid_places(), help_table_cells / 2);
  EXPECT_EQ(wide.text().count('x'), 1999);
  EXPECT_EQ(wide.text().count('y'), 1999);
  // A row's span reaches further rows.
  const capped_document tall("<table>" + repeated(2000, "<tr><td rowspan=8>z") + "</table>");
  EXPECT_LE(tall.grid_places(), help_table_cells);
  // Past the page's tables, a table goes with its rows and cells; their text stays.
  const capped_document many(repeated(help_page_tables + 20, "<table><tr><td>t</td></tr></table>"));
  EXPECT_EQ(many.tables().size(), help_page_tables);
  EXPECT_EQ(many.text().count('t'), help_page_tables + 20);
}

TEST(help_page, style_sheets_take_the_pages_share) {
  // Qt matches every rule against every element: a page of many elements has room for little style.
  const QByteArray sheet = "<style>p { color: #ff0000; }</style>", page = repeated(20000, "<p>x");
  for (const int sheets : {1, 10, 20}) {
    const QString html = QString::fromLatin1(repeated(sheets, sheet) + page);
    // The share is the work allowance divided by the number of "<" in the whole text, the sheets'
    // own tags included: ten sheets add 20, making 20000 + 20 + 1 = 20021. It has to be computed
    // as capped_help_page does, since the checks below depend on the exact quotient.
    const qint64 share = help_style_work / (html.count(u'<') + 1);
    const capped_page capped = capped_help_page(html);
    const qint64 kept = capped.html.count(QStringLiteral("<style>"));
    EXPECT_LE(kept * sheet.size(), share) << sheets;
    // Either every sheet was kept, or one more would have gone over the share. Together with the
    // line above, this fixes the number kept exactly. A sheet's cost is its full length, style
    // tags included.
    EXPECT_TRUE(kept == sheets || (kept + 1) * sheet.size() > share) << sheets << " sheets, " << kept << " kept";
    EXPECT_EQ(capped.sheet_chars, share - kept * sheet.size()) << "what is left for the linked sheets";
    EXPECT_TRUE(capped.html.endsWith(QString::fromLatin1(page))) << sheets;
  }
  // Makes sure that the loop really reaches the cap: if the share had room for all 20 sheets, the
  // checks above would pass without anything being dropped.
  EXPECT_LT(capped_help_page(QString::fromLatin1(repeated(20, sheet) + page)).html.count(QStringLiteral("<style>")),
            20);
}

TEST(help_page, a_long_word_may_break_and_nothing_else_changes) {
  const QString word(1000, u'w');
  const QString capped = capped_help_page("<p>" + word + "</p>").html;
  // U+200B, the zero-width space, lets a line break without showing anything. With a cap of 300, a
  // word of 1000 letters would take three of them, leaving pieces of 300, 300, 300 and 100.
  EXPECT_EQ(capped.count(QChar(0x200B)), 1000 / help_word_cap);
  EXPECT_EQ(QString(capped).remove(QChar(0x200B)), "<p>" + word + "</p>");
  // Drops the 3 characters of the start tag and the 4 of the end tag, so that only the word's own
  // pieces are measured.
  for (const QString& piece : capped.mid(3).chopped(4).split(QChar(0x200B))) EXPECT_LE(piece.size(), help_word_cap);
  // A style sheet, a comment and an attribute are never broken, nor an entity.
  const QString tags = "<style>p{font-family:" + QString(300, u'f') + "}</style><!--" + QString(300, u'c') +
                       "--><a href=\"" + QString(300, u'h') + "\">";
  // The run of letters stops two short of the cap, so a break placed by counting characters alone
  // would fall inside "&amp;" and turn the entity into plain text.
  const QString entities = QString(help_word_cap - 2, u'a') + "&amp;&#x44F;&nbsp;</a>";
  const QString whole = capped_help_page(tags + entities).html;
  EXPECT_TRUE(whole.startsWith(tags));
  EXPECT_EQ(QString(whole).remove(QChar(0x200B)), tags + entities);
  for (const char* entity : {"&amp;", "&#x44F;", "&nbsp;"}) EXPECT_TRUE(whole.contains(entity)) << entity;
}

// ---- the caps on a parsed page's sizes ----

// `html` parsed (not laid out) and its sizes capped; "p.png" is a picture of 8 × 4000.
struct styled_document {
  explicit styled_document(const QString& html) {
    doc.setPageSize(QSizeF(0, 0));
    QImage tall(8, 4000, QImage::Format_ARGB32);
    tall.fill(Qt::blue);
    // The picture must be in the document before the sizes are capped: an image tag without both
    // sizes takes the rest from the picture's own 8 × 4000.
    doc.addResource(QTextDocument::ImageResource, QUrl("p.png"), tall);
    doc.setHtml(html);
    // Works on the formats Qt has already made from tags, attributes and style sheets, so it comes
    // after setHtml and does not depend on how a size was spelt.
    cap_page_styles(doc);
  }
  // The last character's block and format, where each case puts what it asks.
  QTextCursor last() {
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::Left);
    c.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
    return c;
  }
  QTextCharFormat chars() { return last().charFormat(); }
  QTextBlockFormat block() { return last().blockFormat(); }
  // Null outside a table. The table probes use the result unchecked, so a case that takes one of
  // them must end inside a table.
  QTextTable* table() { return last().currentTable(); }
  QTextDocument doc;
};

TEST(page_styles, every_size_is_capped_however_it_is_spelt) {
  const qreal L = help_length_cap, F = help_font_pixels, P = help_proportion_cap, D = help_drawn_side;
  using probe = std::function<qreal(styled_document&)>;
  // A font sized in points reports a pixel size of -1, so sizes in pixels and in points need a
  // probe each. A CSS pixel is three quarters of a point, hence the cap of F * 3 / 4 in points.
  const probe font_px = [](styled_document& d) { return d.chars().font().pixelSize(); };
  const probe font_pt = [](styled_document& d) { return d.chars().fontPointSize(); };
  // The number is either pixels or a percentage, depending on the spacing type stored beside it.
  // That is why the same probe expects L for a length in px and P for one in em.
  const probe letters = [](styled_document& d) { return d.chars().fontLetterSpacing(); };
  const probe words = [](styled_document& d) { return d.chars().fontWordSpacing(); };
  const probe top = [](styled_document& d) { return d.block().topMargin(); };
  const probe left = [](styled_document& d) { return d.block().leftMargin(); };
  const probe indent = [](styled_document& d) { return d.block().textIndent(); };
  const probe levels = [](styled_document& d) { return d.block().indent(); };
  // Also a number whose unit depends on its type: percentages and bare factors are held to P,
  // pixel heights to L.
  const probe line = [](styled_document& d) { return d.block().lineHeight(); };
  const probe list = [](styled_document& d) { return d.last().currentList()->format().indent(); };
  // Reads the first block instead of the last, because the rule has a block of its own ahead of
  // the paragraph that follows it.
  const probe rule = [](styled_document& d) {
    return d.doc.begin()
        .blockFormat()
        .property(QTextFormat::BlockTrailingHorizontalRulerWidth)
        .value<QTextLength>()
        .rawValue();
  };
  const probe spacing = [](styled_document& d) { return d.table()->format().cellSpacing(); };
  const probe padding = [](styled_document& d) { return d.table()->format().cellPadding(); };
  const probe border = [](styled_document& d) { return d.table()->format().border(); };
  const probe width = [](styled_document& d) { return d.table()->format().width().rawValue(); };
  const probe height = [](styled_document& d) { return d.table()->format().height().rawValue(); };
  // value(0) gives an empty length when there are no constraints, so a missing width fails the
  // comparison instead of crashing.
  const probe column = [](styled_document& d) {
    return d.table()->format().columnWidthConstraints().value(0).rawValue();
  };
  const probe cell_top = [](styled_document& d) {
    return d.table()->cellAt(0, 0).format().toTableCellFormat().topPadding();
  };
  const probe picture_w = [](styled_document& d) { return d.chars().toImageFormat().width(); };
  const probe picture_h = [](styled_document& d) { return d.chars().toImageFormat().height(); };
  // The format may hold one size or none, so these ask drawn_size for the result. With height=100
  // the width is 8 × 100 / 4000 = 0.2, and with width=4 the height is 4 × 4000 / 8 = 2000. With
  // width=800 the height would be 400000, so there the cap must apply to the scaled size and not
  // only to the given one.
  const probe drawn_w = [](styled_document& d) { return drawn_size(d.doc, d.chars().toImageFormat()).width(); };
  const probe drawn_h = [](styled_document& d) { return drawn_size(d.doc, d.chars().toImageFormat()).height(); };
  const struct {
    const char* html;
    probe seen;
    qreal expected;
  } cases[] = {
      {"<p style='font-size:30000px'>x", font_px, F},
      {"<p style='font-size:30000pt'>x", font_pt, F * 3 / 4},
      {"<p style='font-size:30000p\\78'>x", font_px, F},  // a CSS escape for "x"
      {"<p style='font-size:/**/30000px'>x", font_px, F},
      {"<style>p { FONT-SIZE: 30000PX }</style><p>x", font_px, F},
      {"<p style='font:bold 30000px serif'>x", font_px, F},
      {"<p style='font-size:60px'>x", font_px, 60},
      {"<p style='letter-spacing:100000px'>x", letters, L},
      {"<p style='letter-spacing:-100000px'>x", letters, -L},
      {"<p style='letter-spacing:1000em'>x", letters, P},  // Qt keeps ems as a share of the letter's width
      {"<p style='word-spacing:100000px'>x", words, L},
      {"<p style='margin-top:100000px'>x", top, L},
      {"<p style='margin:100000px'>x", left, L},
      {"<p style='margin-top:100000em'>x", top, L},
      {"<p style='margin-top:20px'>x", top, 20},
      {"<p style='text-indent:100000px'>x", indent, L},
      {"<p style='-qt-block-indent:100000'>x", levels, help_indent_levels},
      {"<p style='line-height:100000%'>x", line, P},
      {"<p style='line-height:1000'>x", line, P},
      {"<p style='line-height:100000px'>x", line, L},
      {"<p style='line-height:150%'>x", line, 150},
      {"<ul style='-qt-list-indent:40000'><li>x</ul>", list, help_indent_levels},
      {"<hr width=100000000><p>x", rule, D},
      {"<table cellspacing=100000><tr><td>x</td></tr></table>", spacing, L},
      {"<table cellpadding=100000><tr><td>x</td></tr></table>", padding, L},
      {"<table border=100000><tr><td>x</td></tr></table>", border, L},
      {"<table width=100000000><tr><td>x</td></tr></table>", width, D},
      {"<table width=100000%><tr><td>x</td></tr></table>", width, 100},
      {"<table height=100000000><tr><td>x</td></tr></table>", height, D},
      {"<table><tr><td width=100000000>x</td></tr></table>", column, D},
      {"<table><tr><td style='padding-top:100000px'>x</td></tr></table>", cell_top, L},
      {"<img src=p.png width=30000 height=30000>", picture_w, D},
      {"<img src=p.png width=30000 height=30000>", picture_h, D},
      {"<img src=p.png>", picture_h, D},                          // its own size
      {"<img src=p.png width=800>", picture_h, D},                // scaled to the width it is given
      {"<img src=p.png height=100>", drawn_w, 8.0 * 100 / 4000},  // within the caps: as Qt would draw it
      {"<img src=p.png width=4>", drawn_h, 4.0 * 4000 / 8},
  };
  for (const auto& c : cases) {
    // A new document for each case, so that no style or format carries over from the one before.
    styled_document d(QString::fromUtf8(c.html));
    EXPECT_DOUBLE_EQ(c.seen(d), c.expected) << c.html;
  }
}

TEST(page_styles, a_font_size_of_the_html_kind_stays_within_the_cap) {
  // Qt itself keeps <font size> and its like to a few steps above the default.
  for (const char* html : {"<font size=100>x", "<font size=+100>x", "<big><big><big><big><big>x", "<h1>x"}) {
    styled_document d(QString::fromUtf8(html));
    // Attributes the format leaves unset are taken from the document's default font, so the
    // metrics are those of a complete font.
    QFont font = d.chars().font().resolve(d.doc.defaultFont());
    // A font's height is its ascent plus descent, usually more than its pixel size, so the limit
    // is set at twice the cap.
    EXPECT_LE(QFontMetricsF(font).height(), 2 * help_font_pixels) << html;
  }
}

// ---- the judge of a parsed page's layout ----

struct judged_document {
  // Runs the whole chain in order: the text is capped, Qt parses it, the sizes are capped, and
  // only then is the page judged. A shape expected not to fit is therefore one that the earlier
  // caps let through.
  explicit judged_document(const QByteArray& html) : styled(capped_help_page(QString::fromUtf8(html)).html) {}
  styled_document styled;
  bool fits() { return page_fits(styled.doc); }
  qreal bound() { return page_height_bound(styled.doc); }
  // The height the page is laid out at, `width` pixels wide.
  qreal laid_out(qreal width) {
    // A height of -1 means no page height, so the text runs on in one piece. Asking for
    // documentSize then forces the full layout.
    styled.doc.setPageSize(QSizeF(width, -1));
    return styled.doc.documentLayout()->documentSize().height();
  }
};

TEST(page_cost, a_page_is_laid_out_only_when_it_fits) {
  const struct {
    const char* name;
    QByteArray html;
    bool fits;
  } cases[] = {
      {"plain paragraphs", repeated(2600, "<p>Обычный абзац справки, несколько слов в строке.</p>\n"), true},
      {"3000 paragraphs of huge line heights and margins",
       repeated(3000, "<p style='line-height:100000%; margin-top:100000px'>x</p>"), true},
      {"a long word in a narrow cell", "<table><tr><td width=1>" + QByteArray(200000, 'w') + "</td></tr></table>",
       true},
      {"a long word of the largest letters in a narrow cell",
       "<table><tr><td width=1 style='font-size:72px'>" + QByteArray(200000, 'w') + "</td></tr></table>", false},
      {"a thousand tall pictures in a narrow cell",
       "<table><tr><td width=1>" + repeated(1000, "<img src=p.png width=1 height=2048>") + "</td></tr></table>", true},
      {"pictures and margins past the height",
       "<style>p { margin: 288px }</style>" + repeated(1000, "<p><img src=p.png height=4000>") + repeated(6000, "<p>x"),
       false},
      {"tables nested by Qt, not by their tags", repeated(1000, "<table><td>y</table>"), false},
      {"tables Qt makes for rows of no table", repeated(help_page_tables + 100, "<p><tr><td>y</td></tr>"), false},
  };
  for (const auto& c : cases) {
    judged_document page(c.html);
    // The bound is worked out only when the check fails, as gtest evaluates the streamed message
    // only then.
    EXPECT_EQ(page.fits(), c.fits) << c.name << ": bound " << page.bound();
  }
}

TEST(page_cost, the_height_bound_is_never_below_the_laid_out_height) {
  const QByteArray shapes[] = {
      repeated(300, "<p>Обычный абзац справки, несколько слов в строке.</p>"),
      "<table><tr><td width=1>" + QByteArray(3000, 'w') + "</td></tr></table>",
      repeated(200, "<p style='line-height:400%; margin:288px; font-size:72px'>x y z</p>"),
      repeated(200, "<h1>Заголовок</h1><ul><li>пункт<li>пункт</ul><hr>"),
      "<table border=288 cellspacing=288 cellpadding=288>" + repeated(20, "<tr><td style='padding:288px'>x</td></tr>") +
          "</table>",
      repeated(50, "<img src=p.png> <img src=p.png width=3000>"),
      repeated(100, "<p style='line-height:288px'>x<br>y</p>"),
      repeated(100, "<p style='-qt-line-height-type:line-distance; line-height:288px'>z<br>z<br>z"),
  };
  for (const QByteArray& html : shapes) {
    // At one pixel wide the text wraps wherever it can, which makes the page as tall as wrapping
    // allows; 544 is an ordinary width. The bound takes no width, so the same figure has to hold
    // for both.
    for (const qreal width : {1.0, 544.0}) {
      judged_document page(html);
      // The declarations run left to right, so the bound is taken from the parsed page before any
      // layout exists, as it is in use.
      const qreal bound = page.bound(), height = page.laid_out(width);
      // The bound may be too high, which at worst refuses a page that would have fitted. Too low,
      // it would let through a page taller than the judge believed.
      EXPECT_GE(bound, height) << html.left(60).constData() << " at " << width;
    }
  }
}

TEST(page_cost, the_games_own_document_passes_every_cap_unchanged) {
  QFile f(QStringLiteral(ZANBO_HELP_SOURCE));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString doc = QString::fromUtf8(f.readAll());
  // The text must come back identical, so even one added word break or dropped tag in the help
  // source fails here.
  EXPECT_EQ(capped_help_page(doc).html, doc);
  QTextDocument plain;
  plain.setHtml(doc);
  // Built from the raw text, as `plain` is, so any difference between the two can come only from
  // the capping of sizes. Comparing their toHtml output covers the formats of the whole document
  // at once.
  styled_document capped(doc);
  EXPECT_EQ(capped.doc.toHtml(), plain.toHtml()) << "a size of the game's own document was capped";
  EXPECT_TRUE(page_fits(capped.doc));
}

}  // namespace
}  // namespace zanbo
