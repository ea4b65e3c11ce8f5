// Saves the winners' table and the settings in a folder over and over through the program's own save
// functions, alternating between two known versions, until it is killed.
// Usage: save_victim DIR        (the folder's files must hold one of the two versions, or be missing)
//        save_victim DIR --init (writes version 0 of both and exits)
// It first loads what a killed predecessor left, exactly as the program does at start-up, and exits 3
// when that is not one of the two versions. Then it writes "ready" on stdout and starts saving.
#include <QDir>
#include <cstdio>
#include <cstring>

#include "records/settings_file.h"
#include "records/table_file.h"
#include "two_versions.h"

using namespace zanbo;
using namespace zanbo::reliability;

namespace {

bool save_version(const QDir& dir, int v) {
  const settings_version& s = settings_versions[v];
  return save_winners(dir.filePath(table_name), table_version(v)) &&
         write_settings(dir.filePath(settings_name), s.sound_on, s.show_next, s.x_twips, s.y_twips);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DIR [--init]\n", argv[0]);
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  if (argc > 2 && std::strcmp(argv[2], "--init") == 0) return save_version(dir, 0) ? 0 : 1;

  const int table_v = version_of(load_winners(dir.filePath(table_name)).winners);
  const int settings_v = version_of(read_settings(dir.filePath(settings_name)));
  if (table_v < 0 || settings_v < 0) {
    std::fprintf(stderr, "save_victim: the folder holds table version %d, settings version %d\n", table_v,
                 settings_v);
    return 3;
  }
  std::puts("ready");
  std::fflush(stdout);
  for (int v = 1 - table_v;; v = 1 - v) {
    if (!save_version(dir, v)) {
      std::fprintf(stderr, "save_victim: a save failed\n");
      return 1;
    }
  }
}
