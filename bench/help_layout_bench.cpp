// How long the help window takes to open, lay out whole and draw a page of each costly shape, each at
// the caps (the page's size, a count, a share) where the shape grows with them.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

#include "help_viewer/help_files.h"
#include "help_viewer/help_page.h"
#include "help_viewer/help_window.h"
#include "help_viewer/page_pictures.h"
#include "help_viewer/page_styles.h"

namespace {

using zanbo::help_page_bytes;

QByteArray times(qint64 n, const QByteArray& text) { return text.repeated(int(n)); }

// A page of one costly shape, and what else its folder holds.
struct shape {
  std::string name;
  QByteArray page;
  int pictures = 0;  // p0.png … of the largest size a picture may have
};

// <img> of the pictures p0.png … of the folder, `n` of them.
QByteArray pictures(int n) {
  QByteArray page;
  for (int i = 0; i < n; ++i) page += "<img src=\"p" + QByteArray::number(i) + ".png\">";
  return page;
}

// `elements` paragraphs 31 deep, under a style sheet of as many rules as the page's share lets through,
// each matched up all the way.
QByteArray sheet_at_the_share(int elements) {
  const QByteArray rule = "* * * * * * * * p{color:red}", open = "<style>", close = "</style>";
  const qint64 share = zanbo::help_style_work / (elements + 31 + 2 + 1);
  const qint64 rules = (share - open.size() - close.size()) / rule.size();
  return open + times(rules, rule) + close + times(31, "<div>") + times(elements, "<p>y");
}

std::vector<shape> shapes() {
  const qint64 cap = help_page_bytes;
  const QByteArray word = QByteArray(cap - 64, 'w');
  return {
      {"nested_tables", times(22, "<table border=1><tr><td>x") + times(22, "</td></tr></table>")},
      {"nested_lists", times(cap / 9, "<ul><li>x")},
      {"nested_spans", times(cap / 6 - 1, "<span>") + "x"},
      {"one_word", QByteArray(cap, 'w')},
      {"huge_pictures", times(400, "<img width=30000 height=30000>")},
      {"row_spans", "<table>" + times(1150, "<tr><td rowspan=30000>x</td></tr>") + "</table>"},
      {"plain_text", times(cap / 100, "<p>Обычный абзац справки, несколько слов в строке.</p>\n")},
      {"font_sizes", "<p style=\"font-size:30000px\">" + times((cap - 40) / 5, "word ")},
      {"line_heights_and_margins", times(cap / 57, "<p style=\"line-height:100000%; margin-top:100000px\">x</p>")},
      {"pictures_past_the_page_pixels", "<h1>pictures</h1>" + pictures(300), 300},
      {"letters_in_a_narrow_cell", "<table><tr><td width=1>" + word + "</td></tr></table>"},
      {"widest_grid", "<table><tr>" + times(1999, "<td>x") + "</tr>" + times(1999, "<tr><td>y") + "</table>"},
      {"style_sheets_at_the_share", sheet_at_the_share(10000)},
      {"floating_tables", times(zanbo::help_page_tables, "<table align=left><td>y</table>")},
      {"pictures_at_the_count", times(zanbo::help_page_pictures, "<img width=2 height=2>")},
  };
}

void help_page_layout(benchmark::State& state, const shape& s) {
  QTemporaryDir dir;
  QFile f(dir.filePath("winzanbo.hlp"));
  f.open(QIODevice::WriteOnly);
  f.write(s.page);
  f.close();
  if (s.pictures > 0) {
    QImage largest(2048, 2048, QImage::Format_Mono);
    largest.fill(0);
    for (int i = 0; i < s.pictures; ++i) largest.save(dir.filePath(QStringLiteral("p%1.png").arg(i)));
  }
  for (auto _ : state) {
    zanbo::help_window window;
    window.resize(560, 620);
    window.open("winzanbo.hlp", {dir.path()});
    benchmark::DoNotOptimize(window.document()->documentLayout()->documentSize());
    benchmark::DoNotOptimize(window.grab());
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  for (const shape& s : shapes())
    benchmark::RegisterBenchmark(("help_page_layout/" + s.name).c_str(), help_page_layout, s)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
