// The real main window started in a folder whose table or settings file is a directory, unreadable, or
// huge: it opens with no message, shows what the files allow, and its exit fails silently or saves.
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <vector>

#include "../window/form_fixture.h"
#include "records/settings_format.h"
#include "records/table_format.h"

namespace zanbo::testing {
namespace {

constexpr qint64 huge_size = 200LL * 1024 * 1024;

// Points run 900, 850, 800 and so on, down to 200 at the fifteenth place. None is 0, so no known
// entry passes for a blank one, and a score of 1000 beats them all.
winners_table known_table() {
  winners_table t;
  for (int k = 0; k < table_places; ++k) {
    assign_name(t.winners[k], QStringLiteral("Игрок %1").arg(k));
    t.winners[k].points = static_cast<int16>(900 - 50 * k);
  }
  return t;
}

// Both flags are false while the defaults are on, so sound and show_next tell whether the file was
// read or the defaults were taken.
QByteArray known_settings() { return settings_bytes(false, false, 1500, 1200); }

// The effective user is asked because file permissions are checked against it, not against the
// user who started the process.
bool root() { return geteuid() == 0; }

// A negative size leaves the file as long as the bytes. An ASSERT here returns from this function
// alone, so the caller has to look at HasFatalFailure() if it must not go on. The file is closed
// on return, before the game opens it.
void write_file(const QString& path, const QByteArray& bytes, qint64 size = -1) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
  // Grown with a hole, so 200 MB cost no disk.
  if (size >= 0) {
    ASSERT_TRUE(f.resize(size));
  }
}

// Gives an empty array if the file cannot be opened, and fewer than n bytes if it is shorter, so a
// comparison with the expected bytes fails instead of passing by chance.
QByteArray head_of(const QString& path, qint64 n) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.read(n);
}

// A blank name is name_length spaces, not an empty string; an entry with an empty name does not
// count as blank.
bool all_blank(const winners_table& t) {
  for (const winner_record& w : t.winners)
    if (w.name != QString(name_length, QChar(' ')) || w.points != 0) return false;
  return true;
}

// Compares what a player sees, place by place; winners_dirty is left out, and the cases check it
// separately.
bool same_entries(const winners_table& a, const winners_table& b) {
  for (int k = 0; k < table_places; ++k)
    if (a.winners[k].name != b.winners[k].name || a.winners[k].points != b.winners[k].points) return false;
  return true;
}

// One kind of bad file, in three steps run in this order: make before the window exists, at_start
// while it is open, after_exit once it has closed.
struct bad_case {
  const char* name;
  std::function<void(const QString& tbl, const QString& ini)> make;
  // Right after start-up; `f` is the open window.
  std::function<void(zanbo_form& f, const QString& tbl, const QString& ini)> at_start;
  // After the window has closed and saved what it saves.
  std::function<void(const QString& tbl, const QString& ini)> after_exit;

  // Found by GoogleTest through the argument's type; without it a failing case would be printed as
  // raw bytes.
  friend void PrintTo(const bad_case& c, std::ostream* os) { *os << c.name; }
};

// The names become part of the test names, so they must be unique and hold just letters, digits
// and underscores.
const std::vector<bad_case> cases = {
    {"table_is_a_directory",
     [](const QString& tbl, const QString&) { ASSERT_TRUE(QDir().mkdir(tbl)); },
     [](zanbo_form& f, const QString&, const QString&) {
       // Cannot be opened: fifteen blank entries, marked changed, so the exit tries to save them.
       EXPECT_TRUE(all_blank(f.winners()));
       EXPECT_TRUE(f.winners().winners_dirty);
       EXPECT_EQ(f.state().record(), 0);
     },
     [](const QString& tbl, const QString& ini) {
       EXPECT_TRUE(QFileInfo(tbl).isDir()) << "the failed save must leave the directory alone";
       EXPECT_TRUE(QDir(tbl).isEmpty());
       EXPECT_EQ(head_of(ini, 6), "[Main]") << "the settings are saved all the same";
     }},
    {"settings_is_a_directory",
     [](const QString&, const QString& ini) { ASSERT_TRUE(QDir().mkdir(ini)); },
     [](zanbo_form& f, const QString&, const QString&) {
       EXPECT_NE(f.state().sound_on(), 0) << "the defaults";
       EXPECT_TRUE(f.param_action(param_item::show_next)->isChecked());
     },
     [](const QString& tbl, const QString& ini) {
       EXPECT_TRUE(QFileInfo(ini).isDir());
       EXPECT_TRUE(QDir(ini).isEmpty());
       EXPECT_EQ(QFileInfo(tbl).size(), 0) << "a missing table is created empty";
     }},
    {"table_unreadable",
     [](const QString& tbl, const QString&) {
       write_file(tbl, table_bytes(known_table()));
       // Permissions are taken away after writing, since the file could not be opened for writing
       // afterwards.
       ASSERT_TRUE(QFile::setPermissions(tbl, QFileDevice::Permissions{}));
     },
     [](zanbo_form& f, const QString&, const QString&) {
       // Root reads a file of mode 000 all the same, and CI runs as root: then the scores show.
       if (root()) {
         EXPECT_TRUE(same_entries(f.winners(), known_table()));
         EXPECT_FALSE(f.winners().winners_dirty);
       } else {
         EXPECT_TRUE(all_blank(f.winners()));
         EXPECT_TRUE(f.winners().winners_dirty);
       }
     },
     [](const QString& tbl, const QString&) {
       // The owner gets access back first; otherwise head_of could not open the file and would
       // return nothing.
       ASSERT_EQ(::chmod(tbl.toLocal8Bit().constData(), 0600), 0);
       // Asks for more than the table's 330 bytes, so a file that had grown would differ too.
       EXPECT_EQ(head_of(tbl, 400), table_bytes(known_table())) << "the blanks must not replace the scores";
     }},
    {"settings_unreadable",
     [](const QString&, const QString& ini) {
       write_file(ini, known_settings());
       ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::Permissions{}));
     },
     [](zanbo_form& f, const QString&, const QString&) {
       // As root the file's false is read, so both sides are false; for anyone else the default is
       // on and both are true.
       EXPECT_EQ(f.state().sound_on() != 0, !root()) << "root reads it, anyone else gets the defaults";
       EXPECT_EQ(f.param_action(param_item::show_next)->isChecked(), !root());
     },
     [](const QString&, const QString& ini) {
       ASSERT_EQ(::chmod(ini.toLocal8Bit().constData(), 0600), 0);
       EXPECT_EQ(head_of(ini, 6), "[Main]");
     }},
    {"table_huge",
     [](const QString& tbl, const QString&) { write_file(tbl, table_bytes(known_table()), huge_size); },
     [](zanbo_form& f, const QString&, const QString&) {
       EXPECT_TRUE(same_entries(f.winners(), known_table())) << "the first 330 bytes are the table";
       EXPECT_FALSE(f.winners().winners_dirty);
       EXPECT_EQ(f.state().record(), 900);
     },
     [](const QString& tbl, const QString&) {
       EXPECT_EQ(QFileInfo(tbl).size(), huge_size) << "an unchanged table is not written";
     }},
    {"settings_huge_after_its_rows",
     [](const QString&, const QString& ini) { write_file(ini, known_settings(), huge_size); },
     [](zanbo_form& f, const QString&, const QString&) {
       EXPECT_EQ(f.state().sound_on(), 0) << "the rows at the start are read";
       EXPECT_FALSE(f.param_action(param_item::show_next)->isChecked());
     },
     [](const QString&, const QString& ini) {
       // Equal sizes show that the hole was cut off rather than the rows written over the start of
       // the old file.
       EXPECT_EQ(QFileInfo(ini).size(), known_settings().size()) << "the exit writes the five rows alone";
     }},
    {"settings_huge_and_empty",
     [](const QString&, const QString& ini) { write_file(ini, {}, huge_size); },
     [](zanbo_form& f, const QString&, const QString&) {
       EXPECT_NE(f.state().sound_on(), 0) << "no [Main]: the defaults";
       EXPECT_TRUE(f.param_action(param_item::show_next)->isChecked());
     },
     [](const QString&, const QString& ini) { EXPECT_EQ(head_of(ini, 6), "[Main]"); }},
};

class bad_files : public form_fixture, public ::testing::WithParamInterface<bad_case> {};

TEST_P(bad_files, start_with_no_message_and_exit_cleanly) {
  const bad_case& c = GetParam();
  const QString tbl = path("winzanbo.tbl"), ini = path("winzanbo.ini");
  c.make(tbl, ini);
  // An ASSERT that fails inside make leaves just that lambda. Without this line the window would
  // open in a folder that lacks the bad file.
  if (HasFatalFailure()) return;

  // Any dialog at all is a fault: a script with no steps fails on it and closes it so the test goes on.
  modal_script no_dialogs;
  zanbo_form& f = open_form();
  QApplication::processEvents();
  // Gives a message shown a little after start-up the time to appear before the windows are looked
  // through.
  QTest::qWait(50);
  // The list holds hidden windows too, so just a visible one besides the game counts.
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_TRUE(w == &f || !w->isVisible()) << "a window besides the game: " << w->windowTitle().toStdString();
  EXPECT_EQ(balls_shown(f), 5);
  c.at_start(f, tbl, ini);

  bool unloaded = false;
  // Connected before close(), because the flag is checked as soon as that call returns.
  QObject::connect(&f, &zanbo_form::unloaded, [&unloaded] { unloaded = true; });
  EXPECT_TRUE(f.close());
  EXPECT_TRUE(unloaded);
  c.after_exit(tbl, ini);
}

// The last argument names each test after its case instead of its index, as in ".../table_huge".
INSTANTIATE_TEST_SUITE_P(cases, bad_files, ::testing::ValuesIn(cases),
                         [](const auto& p) { return std::string(p.param.name); });

using huge_table = form_fixture;

// Reads in file order: the table, then the single byte after it, then the last four. With 1000
// points the new entry takes index 0 and the old leader, with 900, moves to index 1.
void check_huge_table(const QString& tbl) {
  ASSERT_EQ(QFileInfo(tbl).size(), huge_size);
  QFile file(tbl);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const winners_list saved = parse_table(file.read(table_bytes_size));
  EXPECT_EQ(saved[0].name.trimmed(), QStringLiteral("Новый"));
  EXPECT_EQ(saved[0].points, 1000);
  EXPECT_EQ(saved[1].name, known_table().winners[0].name);
  // Relies on the read above having stopped at offset 330; a table written too long would show
  // here.
  EXPECT_EQ(file.read(1), QByteArray(1, '\0')) << "the hole after the table";
  ASSERT_TRUE(file.seek(huge_size - 4));
  EXPECT_EQ(file.readAll(), "TAIL");
}

// A huge table changed by a game end is saved whole: the new entry in front, every byte past the 330th kept.
TEST_F(huge_table, a_new_entry_is_saved_in_front_of_the_bytes_past_the_table) {
  const QString tbl = path("winzanbo.tbl");
  write_file(tbl, table_bytes(known_table()), huge_size);
  {
    // ReadWrite keeps the contents, where WriteOnly alone would empty the file. The block closes
    // the file, so the tail is on disk before the game opens it.
    QFile f(tbl);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(huge_size - 4));
    ASSERT_EQ(f.write("TAIL"), 4);
  }
  zanbo_form& f = open_form();
  st().score = 1000;
  // Must be ready before the game is finished: the steps answer the name dialog first, then the
  // table window.
  modal_script answers({
      [](QWidget* names) {
        names->findChild<QLineEdit*>()->setText(QStringLiteral("Новый"));
        names->findChild<QPushButton*>()->click();
      },
      [](QWidget* table) { table->close(); },
  });
  f.game_menu_Click(game_item::finish);
  EXPECT_FALSE(f.winners().winners_dirty) << "written as the game ended";
  // Checked before and after the exit: the game end writes it, the exit has nothing more to write.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "after the game end" : "after the exit");
    if (pass == 1) {
      // Closed on the second pass alone, so the first check proves that the game end itself did
      // the writing.
      EXPECT_TRUE(f.close());
    }
    check_huge_table(tbl);
  }
}


}  // namespace
}  // namespace zanbo::testing
