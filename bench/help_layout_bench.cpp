// How long the help viewer takes to open, lay out whole and draw a page of each costly shape, at the
// page's size cap where the shape grows with its bytes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "help_viewer/help_files.h"
#include "help_viewer/help_window.h"

namespace {

QByteArray page(int shape) {
  const qint64 cap = zanbo::help_page_bytes;
  switch (shape) {
    case 0: return QByteArray("<table border=1><tr><td>x").repeated(22) + QByteArray("</td></tr></table>").repeated(22);
    case 1: return QByteArray("<ul><li>x").repeated(cap / 9);
    case 2: return QByteArray("<span>").repeated(cap / 6 - 1) + "x";
    case 3: return QByteArray(cap, 'w');
    case 4: return QByteArray("<img width=30000 height=30000>").repeated(400);
    case 5: return "<table>" + QByteArray("<tr><td rowspan=30000>x</td></tr>").repeated(1150) + "</table>";
    default: return QByteArray("<p>Обычный абзац справки, несколько слов в строке.</p>\n").repeated(cap / 100);
  }
}

void help_page_layout(benchmark::State& state) {
  QTemporaryDir dir;
  QFile f(dir.filePath("winzanbo.hlp"));
  f.open(QIODevice::WriteOnly);
  f.write(page(int(state.range(0))));
  f.close();
  for (auto _ : state) {
    zanbo::help_window viewer;
    viewer.resize(560, 620);
    viewer.open("winzanbo.hlp", {dir.path()});
    benchmark::DoNotOptimize(viewer.document()->documentLayout()->documentSize());
    benchmark::DoNotOptimize(viewer.grab());
  }
}
BENCHMARK(help_page_layout)
    ->ArgName("shape")  // 0 nested tables, 1 nested lists, 2 nested spans, 3 one word, 4 huge pictures,
                        // 5 row spans, 6 plain text
    ->DenseRange(0, 6)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
