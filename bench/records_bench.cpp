// What a save of the winners' table costs for tables of very different sizes on disk: the bytes past
// the 330th are kept where they are, so the cost should not grow with the file.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "records/table_file.h"
#include "records/table_format.h"

namespace {

void save_table_of_size(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("winzanbo.tbl"));
  zanbo::winners_table table;
  table.winners[0].points = 7;
  table.winners_dirty = true;
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(zanbo::table_bytes(table)) != zanbo::table_bytes_size ||
        !f.resize(state.range(0))) {
      state.SkipWithError("the table could not be laid out");
      return;
    }
  }
  for (auto _ : state) {
    ++table.winners[0].points;
    if (!zanbo::save_winners(path, table)) state.SkipWithError("the save failed");
  }
  state.counters["file_bytes"] = static_cast<double>(QFile(path).size());
}

}  // namespace

// 330 bytes, 1 MiB and 1 GiB (sparse past its start).
BENCHMARK(save_table_of_size)->Arg(330)->Arg(1 << 20)->Arg(1 << 30)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
