// Every call a save makes failed in turn, with each error a disk can give, while a game ends with a
// name typed and the settings are written: the old files must stay byte for byte, the table must stay
// dirty, and the entry must land at the next step once the call works again.
// Run under libfiu's POSIX preload (fiu-run -x save_faults DIR): its points fail every call of their
// kind in the whole process, so this program does nothing but save, and switches each point on around
// one save only.
#include <fiu-control.h>
#include <fiu.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "records/settings_file.h"
#include "records/table_file.h"
#include "records/table_format.h"
#include "records/winners_file.h"
#include "two_versions.h"

using namespace zanbo;
using namespace zanbo::reliability;

namespace {

int failures = 0;

void check(bool ok, const char* point, int error, const char* what) {
  if (ok) return;
  ++failures;
  std::printf("FAIL %s (%s): %s\n", point, std::strerror(error), what);
}

QByteArray bytes_of(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void one_case(QDir dir, const char* point, int error) {
  const QString tbl = dir.filePath(table_name), ini = dir.filePath(settings_name);
  for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden)) dir.remove(f);
  const QByteArray old_table = table_image(0), old_settings = settings_image(0);
  if (!put(tbl, old_table) || !put(ini, old_settings)) {
    check(false, point, error, "the old files could not be laid out");
    return;
  }
  winners_file file;
  winners_table table = file.load(tbl);
  const settings_version& s = settings_versions[1];

  fiu_enable(point, 1, reinterpret_cast<void*>(static_cast<intptr_t>(error)), 0);
  const int place = file.enter(table, 5000);
  file.name_entry(table, QStringLiteral("Новый"));
  const bool settings_written = write_settings(ini, s.sound_on, s.show_next, s.x_twips, s.y_twips);
  fiu_disable(point);

  check(place == 0, point, error, "the score takes place 1 all the same");
  check(bytes_of(tbl) == old_table, point, error, "the table is not the old one byte for byte");
  check(table.winners_dirty, point, error, "the table is not left dirty");
  check(!settings_written, point, error, "the settings were said to be written");
  check(bytes_of(ini) == old_settings, point, error, "the settings are not the old ones byte for byte");

  // The next chance: the exit's step, and the next exit's settings.
  file.save(table);
  const winners_list now = parse_table(bytes_of(tbl));
  check(!table.winners_dirty, point, error, "the table is still dirty after the next step");
  check(now[0].points == 5000 && now[0].name == fitted_name(QStringLiteral("Новый")), point, error,
        "the entry did not land at the next step");
  check(bytes_of(tbl).mid(record_bytes) == old_table.left(14 * record_bytes), point, error,
        "the old entries did not move down byte for byte");
  check(write_settings(ini, s.sound_on, s.show_next, s.x_twips, s.y_twips) && bytes_of(ini) == settings_image(1),
        point, error, "the settings were not written at the next chance");
  const QStringList left = dir.entryList(QDir::Files | QDir::Hidden);
  check(left.size() == 2, point, error, "files besides the two were left behind");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fiu-run -x %s DIR\n", argv[0]);
    return 2;
  }
  fiu_init(0);
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  // The calls a save makes, from the lock and the temporary file to its name and the rename.
  const char* const points[] = {"posix/io/oc/open", "posix/io/rw/write", "posix/io/sync/fsync",
                                "posix/io/dir/link", "posix/io/dir/rename", "posix/io/oc/close"};
  const int errors[] = {ENOSPC, EIO, EDQUOT, EACCES};
  int cases = 0;
  for (const char* point : points) {
    for (const int error : errors) {
      const int before = failures;
      one_case(dir, point, error);
      ++cases;
      std::printf("%-22s %-28s %s\n", point, std::strerror(error), failures == before ? "old files kept, entry landed next" : "FAILED");
    }
  }
  std::printf("%d faults injected, %d checks failed\n", cases, failures);
  return failures == 0 ? 0 : 1;
}
