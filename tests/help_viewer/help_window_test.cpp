// The help window: where it looks, what it shows and opens, and the pages it refuses.
#include "help_viewer/help_window.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QScrollBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <functional>
#include <set>
#include <string>

#include "help_viewer/help_files.h"
#include "help_viewer/help_page.h"
#include "help_viewer/page_cost.h"
#include "help_viewer/page_pictures.h"

namespace zanbo {
namespace {

// Creates the file or replaces its whole content; the bytes are flushed when `f` goes out of
// scope. An ASSERT here returns from this helper alone, so the calling test goes on, marked as
// failed.
void write_file(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// Gives a test three empty folders in search order. `dirs` is both the list handed to the search
// and the table `in()` indexes, so 0 is the first folder looked in and 2 the last.
class help_folders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    for (const char* d : {"work", "beside", "data"}) {
      ASSERT_TRUE(QDir(tmp.path()).mkpath(d));
      dirs << tmp.filePath(d);
    }
  }
  // Builds the path whether or not a file stands there. `dir` must be 0 to 2 and is not checked.
  QString in(int dir) const { return QDir(dirs[dir]).filePath("winzanbo.hlp"); }

  QTemporaryDir tmp;
  QStringList dirs;
};

// Each case puts the file in some of the folders and expects the lowest index among them: present
// in 1 and 2, it is found in 1.
TEST_F(help_folders, the_first_folder_holding_the_file_wins) {
  const struct {
    std::vector<int> present;
    int found;  // -1: none
  } cases[] = {
      {{0, 1, 2}, 0}, {{1, 2}, 1}, {{2}, 2}, {{0, 2}, 0}, {{}, -1},
  };
  for (const auto& c : cases) {
    // The folders are shared by all the cases, so what the last case wrote goes first. Removing a
    // missing file merely returns false, which is ignored.
    for (int i = 0; i < 3; ++i) QFile::remove(in(i));
    for (int i : c.present) write_file(in(i), "<p>x</p>");
    const QString found = find_help_file("winzanbo.hlp", dirs);
    // Index -1 stands for an empty answer; otherwise the answer must be the absolute path, not
    // just the right folder.
    EXPECT_EQ(found, c.found < 0 ? QString() : QFileInfo(in(c.found)).absoluteFilePath()) << c.found;
  }
}

// A directory in the first folder must be passed over, with the search going on to the third,
// rather than taken as a match or ending the search.
TEST_F(help_folders, a_folder_of_that_name_is_not_the_file) {
  ASSERT_TRUE(QDir(dirs[0]).mkdir("winzanbo.hlp"));
  write_file(in(2), "<p>x</p>");
  EXPECT_EQ(find_help_file("winzanbo.hlp", dirs), QFileInfo(in(2)).absoluteFilePath());
  // Joined to a folder, an empty name would lead to the folder itself, so it has to yield nothing.
  EXPECT_TRUE(find_help_file("", dirs).isEmpty());
}

TEST_F(help_folders, shows_the_found_file_at_its_start) {
  QByteArray doc = "<html><body><h1>Начало</h1>";
  // Three hundred paragraphs are far taller than the 200-pixel window, which gives the scroll bar
  // a range to move in.
  for (int i = 0; i < 300; ++i) doc += "<p>строка</p>";
  doc += "<h2><a name=\"end\"></a>Конец</h2></body></html>";
  write_file(in(1), doc);
  help_window window;
  window.resize(300, 200);
  window.show();
  ASSERT_TRUE(window.open("winzanbo.hlp", dirs));
  EXPECT_EQ(window.file(), QFileInfo(in(1)).absoluteFilePath());
  EXPECT_TRUE(window.toPlainText().startsWith("Начало"));
  // Opened again after reading further down, it goes back to the start.
  window.scrollToAnchor("end");
  // Without a position above 0 here, the check after reopening would pass even if nothing scrolled
  // back.
  ASSERT_GT(window.verticalScrollBar()->value(), 0);
  ASSERT_TRUE(window.open("winzanbo.hlp", dirs));
  EXPECT_EQ(window.verticalScrollBar()->value(), 0);
}

// The first open succeeds on purpose: the failed one after it must drop the old file name and the
// old text, and list each folder searched, instead of leaving the stale page up.
TEST_F(help_folders, says_so_when_nothing_is_found) {
  help_window window;
  write_file(in(0), "<p>old</p>");
  ASSERT_TRUE(window.open("winzanbo.hlp", dirs));
  QFile::remove(in(0));
  EXPECT_FALSE(window.open("winzanbo.hlp", dirs));
  EXPECT_TRUE(window.file().isEmpty());
  const QString text = window.toPlainText();
  EXPECT_TRUE(text.contains("Файл справки «winzanbo.hlp» не найден")) << text.toStdString();
  for (const QString& d : dirs) EXPECT_TRUE(text.contains(d)) << d.toStdString();
  EXPECT_FALSE(text.contains("old"));
}

// A help folder whose first page links to every kind of place; each link's text names it.
class help_links : public help_folders {
 protected:
  // The base SetUp must run first, since it makes the temporary folder and fills `dirs`. The page
  // itself is written before the window opens it.
  void SetUp() override {
    help_folders::SetUp();
    ASSERT_TRUE(QDir(tmp.path()).mkpath("outside"));
    ASSERT_TRUE(QDir(dirs[0]).mkpath("sub"));
    write_file(tmp.filePath("outside/secret.html"), "<p>secret page</p>");
    // The 200 filler paragraphs push the `end` anchor below the 600-pixel window, so that reaching
    // it shows as a scroll position above 0.
    write_file(
        QDir(dirs[0]).filePath("other.html"),
        "<p>the other page</p>" + QByteArray("<p>filler</p>").repeated(200) + "<p><a name=\"end\"></a>its end</p>");
    write_file(QDir(dirs[0]).filePath("sub/page.html"), "<p>a page below</p>");
    // The link's own name lies in the help folder while the file it leads to does not, so a check
    // of the name alone would let it through.
    ASSERT_TRUE(QFile::link(tmp.filePath("outside/secret.html"), QDir(dirs[0]).filePath("alias.html")));
    const QString outside = QUrl::fromLocalFile(tmp.filePath("outside/secret.html")).toString();
    const QString links[][2] = {
        {"#bottom", "L-anchor"},
        {"other.html", "L-beside"},
        {"other.html#end", "L-beside-place"},
        {"https://example.invalid/page", "L-https"},
        {"http://example.invalid/", "L-http"},
        {"mailto:zanbo@zanbo.invalid", "L-mailto"},
        {"apt:sl", "L-apt"},
        {"smb://host/share", "L-smb"},
        {"zanbo-handler:run", "L-custom"},
        {"qrc:/sounds/s1.wav", "L-qrc"},
        {outside, "L-file-outside"},
        {"../outside/secret.html", "L-relative-outside"},
        {"sub/page.html", "L-below"},
        {"alias.html", "L-link-out"},
        {"missing.html", "L-missing"},
    };
    // The links come before the filler to be in view right after opening, where a click can land
    // on them; the `bottom` anchor comes after it, to need scrolling.
    QByteArray doc = "<html><body><h1>first page</h1>";
    for (const auto& l : links) doc += QStringLiteral("<p><a href=\"%1\">%2</a></p>").arg(l[0], l[1]).toUtf8();
    for (int i = 0; i < 200; ++i) doc += "<p>filler</p>";
    doc += "<p><a name=\"bottom\"></a>bottom of the page</p></body></html>";
    write_file(in(0), doc);
    // Replaces the hand-over to the desktop with a record, so that clicks start no real browser or
    // mail program and a test can count what would have been sent.
    window.set_desktop_opener([this](const QUrl& u) { opened << u; });
    window.resize(400, 600);
    window.show();
    ASSERT_TRUE(window.open("winzanbo.hlp", dirs));
    // Kept as the window reports it, to be compared later with where a click left the window.
    first_page = window.source();
  }

  // Clicks the middle of the link whose text is `text`, as a player would.
  void click(const QString& text) {
    // Reopening returns to the first page at its start, whatever the last click did. The cursor
    // rectangle below is in viewport coordinates, so it depends on that scroll position.
    window.open("winzanbo.hlp", dirs);
    QTextCursor at = window.document()->find(text);
    ASSERT_FALSE(at.isNull()) << text.toStdString();
    // Two characters in, the cursor stands inside the link's text rather than on its edge, where
    // the point might miss the link. Setting the position also drops the selection left by the
    // search.
    at.setPosition(at.selectionStart() + 2);
    const QPoint p = window.cursorRect(at).center();
    // Tells a click that missed from a link that was ignored: in the tests expecting nothing to
    // happen, a miss would otherwise look like success.
    ASSERT_FALSE(window.anchorAt(p).isEmpty()) << "no link under the click on " << text.toStdString();
    QTest::mouseClick(window.viewport(), Qt::LeftButton, {}, p);
  }

  help_window window;
  QList<QUrl> opened;
  QUrl first_page;
};

TEST_F(help_links, pages_of_the_document_open_in_the_window) {
  click("L-beside");
  EXPECT_EQ(window.source(), QUrl::fromLocalFile(QDir(dirs[0]).filePath("other.html")));
  EXPECT_TRUE(window.toPlainText().contains("the other page"));
  click("L-anchor");
  // Following `#bottom` adds a fragment to the source, so it is taken off before comparing: the
  // page is the same and only the place in it changed.
  EXPECT_EQ(window.source().adjusted(QUrl::RemoveFragment), first_page);
  EXPECT_GT(window.verticalScrollBar()->value(), 0);
  // A place on another page is found once that page is laid out.
  click("L-beside-place");
  EXPECT_EQ(window.source().fragment(), "end");
  EXPECT_TRUE(window.toPlainText().contains("its end"));
  EXPECT_GT(window.verticalScrollBar()->value(), 0);
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(help_links, web_and_mail_links_go_to_the_desktop) {
  for (const char* text : {"L-https", "L-http", "L-mailto"}) {
    // Emptied before each click, so that a size of 1 means this click sent exactly one address.
    opened.clear();
    click(text);
    ASSERT_EQ(opened.size(), 1) << text;
    EXPECT_EQ(window.source(), first_page) << text;
    EXPECT_TRUE(window.toPlainText().startsWith("first page")) << text;
  }
  opened.clear();
  click("L-https");
  // `value(0)` gives an empty URL when nothing was recorded, so the test fails here instead of
  // reading past the list.
  EXPECT_EQ(opened.value(0), QUrl("https://example.invalid/page"));
}

// Covers other schemes, files outside the folder or below it, a link leading out and a missing
// page. Each must leave the desktop record empty and the first page in place.
TEST_F(help_links, every_other_link_does_nothing) {
  for (const char* text : {"L-apt", "L-smb", "L-custom", "L-qrc", "L-file-outside", "L-relative-outside", "L-below",
                           "L-link-out", "L-missing"}) {
    click(text);
    EXPECT_TRUE(opened.isEmpty()) << text << " went to the desktop";
    EXPECT_EQ(window.source(), first_page) << text;
    // The source alone is not enough: the text would show a page that was emptied or replaced
    // while the address stayed the same.
    EXPECT_TRUE(window.toPlainText().startsWith("first page")) << text;
    EXPECT_FALSE(window.toPlainText().contains("secret")) << text;
  }
  // Nor can the page be reached by setting the source directly.
  window.setSource(QUrl::fromLocalFile(tmp.filePath("outside/secret.html")));
  EXPECT_EQ(window.source(), first_page);
}

TEST_F(help_folders, loads_no_remote_images) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  // The system picks the port when listening starts, so the address can be built only after that.
  const QString where = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
  // Two ways for a page to ask for a remote picture, an image element and a style's background,
  // both pointing at the local server.
  write_file(in(0), QStringLiteral("<p>page <img src=\"%1/ball.png\"></p>"
                                   "<p style=\"background-image: url(%1/tile.png)\">x</p>")
                        .arg(where)
                        .toUtf8());
  help_window window;
  window.show();
  ASSERT_TRUE(window.open("winzanbo.hlp", dirs));
  // Runs the event loop, so that a fetch put off until after loading would have its chance to
  // start.
  QTest::qWait(100);
  EXPECT_FALSE(server.waitForNewConnection(200));
}

TEST(help_document, covers_the_game_the_menus_and_the_files) {
  QFile f(QStringLiteral(ZANBO_HELP_SOURCE));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  help_window window;
  // Sets the text directly, past the folder search and its checks: this test is about what the
  // help says, not how it is found.
  window.setHtml(QString::fromUtf8(f.readAll()));
  const QString text = window.toPlainText();
  for (const char* needle : {"Игра", "Новая", "Закончить", "Отменить ход", "Выход", "Параметры", "Звук",
                             "Показать следующие", "Таблица победителей", "Справка", "О программе", "Файл справки",
                             "2 × N − 5", "winzanbo.tbl", "winzanbo.ini", "F1", "Пробел", "Enter", "стрелками"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(needle))) << needle;
  // Entities are decoded on reading, so an ampersand left in the plain text would be a misspelt or
  // unfinished one.
  EXPECT_FALSE(text.contains('&'));
}

// ---- crafted help folders: the window reads only regular files of capped size in its own folder ----

constexpr qint64 hundred_mb = 100LL * 1024 * 1024;

// Opening a FIFO for reading normally blocks until a writer comes, and here none does, so a reader
// that opens it without looking first would hang.
void make_fifo(const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); }

// Growing the file past `head` leaves a hole that reads as zeros and takes next to no disk space.
// `size` must not be less than the length of `head`, or the head itself is cut.
void make_sparse(const QString& path, const QByteArray& head, qint64 size) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(head);
  ASSERT_TRUE(f.resize(size));
}

// Every file opened in one folder from now on (not below it), by name, as the system records it.
class opened_files {
 public:
  // Recording starts here; earlier openings are not seen, so build this after the folder is laid
  // out. Non-blocking mode is what lets `read_events` stop once the queue is empty.
  explicit opened_files(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_GE(inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN), 0);
  }
  ~opened_files() { ::close(fd_); }
  // Reads the waiting events first, then folds repeated openings of a file into one name.
  std::set<std::string> names() {
    read_events();
    return {opens_.begin(), opens_.end()};
  }
  // Counts repeated openings, where `names()` tells only whether there was one.
  size_t opens(const std::string& name) {
    read_events();
    return opens_.count(name);
  }

 private:
  // Empties the kernel's queue into `opens_`, which keeps growing, so either query may be called
  // again without losing earlier openings. With nothing left, the read returns -1 and the loop
  // ends.
  void read_events() {
    // The buffer is read as `inotify_event` structures and must be aligned like one. An event with
    // the longest name takes 16 + 256 bytes, so at least one fits.
    alignas(inotify_event) char buf[8192];
    for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;) {
      for (char* p = buf; p < buf + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        // An event about the watched folder itself carries no name and is skipped.
        if (e->len > 0) opens_.insert(e->name);
        // `len` counts the zero padding after the name, not its letters: `ball.png` is padded to
        // 16 bytes, so the next event starts 32 bytes on.
        p += sizeof(inotify_event) + e->len;
      }
    }
  }
  int fd_;
  std::multiset<std::string> opens_;
};

// The crafted folder of tests/fixtures/help, laid out with the files a repository cannot hold: a link
// out of the folder, a FIFO, a picture over the cap, a 100 MB page, and files outside it to point at.
class crafted_help : public ::testing::Test {
 protected:
  // `help` is the folder the window may read; its parent holds the files that pages and links try
  // to reach.
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    help = tmp.filePath("help");
    ASSERT_TRUE(QDir().mkpath(help));
    const QDir fixtures(QStringLiteral(ZANBO_HELP_FIXTURES));
    for (const QString& name : fixtures.entryList(QDir::Files)) {
      QFile f(fixtures.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      // The fixtures write `@OUTSIDE@` where an absolute path is needed, since the temporary
      // folder's path is known only now.
      write_file(QDir(help).filePath(name), f.readAll().replace("@OUTSIDE@", tmp.path().toUtf8()));
    }
    ASSERT_TRUE(QFile::copy(fixtures.filePath("ball.png"), tmp.filePath("outside.png")));
    write_file(tmp.filePath("outside.css"), "p { color: #ff0000; }");
    // The relative target is resolved from the link's own folder, so it leads to the copy made
    // just above.
    ASSERT_TRUE(QFile::link("../outside.png", QDir(help).filePath("link_out.png")));
    make_fifo(QDir(help).filePath("fifo.png"));
    // One byte over the cap, with the first bytes of a PNG, so that it is the size that has to
    // rule it out.
    make_sparse(QDir(help).filePath("huge.png"), "\x89PNG", help_image_bytes + 1);
    make_sparse(QDir(help).filePath("big.html"), "<p>the big page</p>", hundred_mb);
    // Qt's SVG reader would load these pictures itself, from anywhere.
    const QByteArray svg =
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
        "width='8' height='8'><image xlink:href='/etc/passwd' width='8' height='8'/>"
        "<image xlink:href='" +
        tmp.filePath("outside.png").toUtf8() + "' width='8' height='8'/></svg>";
    write_file(QDir(help).filePath("picture.svg"), svg);
    // The same SVG under a PNG name: a reader that goes by content instead of by name would still
    // recognise it.
    write_file(QDir(help).filePath("svg_named.png"), svg);
  }
  QString at(const char* name) const { return QDir(help).filePath(name); }
  // Asks the document for the picture, as drawing the page does. A value that is no pixmap comes
  // out as size 0 × 0, which differs from the 1 × 1 picture expected for a refusal.
  QPixmap image(help_window& w, const char* src) const {
    return w.document()->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(src))).value<QPixmap>();
  }

  QTemporaryDir tmp;
  QString help;
};

TEST_F(crafted_help, opens_nothing_outside_its_folder_nor_anything_but_small_regular_files) {
  // The help folder is an entry of its parent, so even opening it as a directory would show in
  // `outside`, which has to stay empty.
  opened_files outside(tmp.path()), inside(help);
  help_window window;
  window.resize(400, 600);
  window.show();
  ASSERT_TRUE(window.open("winzanbo.hlp", {help}));
  QTest::qWait(50);
  EXPECT_TRUE(window.toPlainText().startsWith("crafted help"));
  EXPECT_EQ(image(window, "ball.png").size(), QSize(8, 6)) << "a picture of the folder is shown";
  for (const char* src : {"/etc/shadow", "/etc/passwd", "../outside.png", "link_out.png", "fifo.png", "/dev/zero",
                          "huge.png", "picture.svg", "svg_named.png"})
    EXPECT_EQ(image(window, src).size(), QSize(1, 1)) << src << " gave more than an empty picture";
  // A page over the cap is not shown, whether followed or set.
  window.setSource(QUrl::fromLocalFile(at("big.html")));
  EXPECT_TRUE(window.toPlainText().startsWith("crafted help"));

  EXPECT_EQ(outside.names(), std::set<std::string>{}) << "a file outside the help folder was opened";
  const std::set<std::string> opened = inside.names();
  for (const char* never : {"fifo.png", "huge.png", "big.html", "link_out.png"})
    EXPECT_EQ(opened.count(never), 0u) << never << " was opened";
  // The control for the checks above: had the watch recorded nothing, they would all pass without
  // proof.
  EXPECT_EQ(opened.count("ball.png"), 1u) << "the inotify record sees what is opened";
}

// The cap is tested on both sides: a page of exactly `help_page_bytes` is shown, one byte more is
// refused. A link is judged by where it leads, so one staying in the folder is accepted.
TEST_F(crafted_help, the_document_itself_must_be_a_small_regular_file_of_its_folder) {
  const struct {
    const char* name;
    std::function<void(const QString& doc)> make;
    bool shown;
  } cases[] = {
      {"a link to /etc/passwd", [](const QString& d) { ASSERT_TRUE(QFile::link("/etc/passwd", d)); }, false},
      {"a link out of the folder", [](const QString& d) { ASSERT_TRUE(QFile::link("../outside.css", d)); }, false},
      {"a FIFO", [](const QString& d) { make_fifo(d); }, false},
      {"a 100 MB page", [](const QString& d) { make_sparse(d, "<p>big</p>", hundred_mb); }, false},
      {"a page a byte over the cap", [](const QString& d) { make_sparse(d, "<p>big</p>", help_page_bytes + 1); },
       false},
      {"a page of the cap exactly", [](const QString& d) { make_sparse(d, "<p>cap</p>", help_page_bytes); }, true},
      {"a link to a page of its folder", [](const QString& d) { ASSERT_TRUE(QFile::link("style.css", d)); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the link itself, not the file it leads to, so `style.css` and `outside.css` survive
    // their cases.
    QFile::remove(at("winzanbo.hlp"));
    c.make(at("winzanbo.hlp"));
    // An ASSERT inside `make` returns only from the lambda, so the failure has to be looked for
    // here.
    if (HasFatalFailure()) return;
    // The search and the window must agree: a document that would not be shown is not found
    // either.
    EXPECT_EQ(find_help_file("winzanbo.hlp", {help}).isEmpty(), !c.shown);
    help_window window;
    EXPECT_EQ(window.open("winzanbo.hlp", {help}), c.shown);
    EXPECT_FALSE(window.toPlainText().contains("root:")) << "another file shown as the help";
  }
}

TEST_F(crafted_help, a_picture_is_decoded_once_and_drawn_no_larger_than_the_cap) {
  // Asks for 30000 × 30000, which the loop below expects to find cut to 2048 a side.
  QByteArray doc = "<p>pictures</p><img src=\"ball.png\" width=30000 height=30000>";
  // Forty addresses, `?0` to `?39`, for one file: a cache keyed by the whole address would decode
  // it again for each.
  for (int i = 0; i < 40; ++i) doc += "<img src=\"ball.png?" + QByteArray::number(i) + "\">";
  write_file(at("winzanbo.hlp"), doc);
  opened_files inside(help);
  help_window window;
  window.resize(400, 600);
  window.show();
  ASSERT_TRUE(window.open("winzanbo.hlp", {help}));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.grab();  // every picture drawn, so every one asked for
  EXPECT_EQ(inside.opens("ball.png"), 1u) << "a query made the picture decode again";
  int pictures = 0;
  // Each picture is one character with an image format. The differing names keep neighbours from
  // merging into one fragment, so fragments can be counted as pictures.
  for (QTextBlock b = window.document()->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      if (!it.fragment().charFormat().isImageFormat()) continue;
      const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
      EXPECT_LE(f.width(), 2048);
      EXPECT_LE(f.height(), 2048);
      ++pictures;
    }
  }
  // One sized picture and forty with queries; the count also shows that the loop met them at all.
  EXPECT_EQ(pictures, 41);
}

// ---- what a page may cost the window ----

TEST_F(crafted_help, a_page_holds_no_more_pixels_than_its_share_and_the_next_starts_afresh) {
  // One bit a pixel keeps each picture at about 512 KB in memory while its pixel count stays the
  // full 2048 × 2048.
  QImage large(2048, 2048, QImage::Format_Mono);
  large.fill(0);
  QByteArray page = "<p>pictures</p>", next = "<p>the next page</p><img src=\"large5.png\">";
  // With a quotient of q, the pictures 0 to q − 1 fill the page's share and the last two find
  // nothing left. The next page uses `large5.png`, so q must be at least 4.
  const int pictures = int(help_page_pixels / help_image_pixels) + 2;
  for (int i = 0; i < pictures; ++i) {
    const QByteArray name = "large" + QByteArray::number(i) + ".png";
    ASSERT_TRUE(large.save(at(name.constData())));
    page += "<img src=\"" + name + "\">";
  }
  write_file(at("winzanbo.hlp"), page);
  write_file(at("next.html"), next);
  help_window window;
  window.resize(400, 600);
  window.show();
  ASSERT_TRUE(window.open("winzanbo.hlp", {help}));
  // Draws the page, so that its pictures are asked for before the direct requests below.
  window.grab();
  for (int i = 0; i < pictures; ++i) {
    const QByteArray name = "large" + QByteArray::number(i) + ".png";
    const QSize shown = i < pictures - 2 ? QSize(2048, 2048) : QSize(1, 1);
    EXPECT_EQ(image(window, name.constData()).size(), shown) << name.constData();
  }
  window.setSource(QUrl::fromLocalFile(at("next.html")));
  EXPECT_TRUE(window.toPlainText().startsWith("the next page"));
  EXPECT_EQ(image(window, "large5.png").size(), QSize(2048, 2048)) << "the last page's pixels still counted";
}

// A window that notes the page size its document has while a page is read in.
class watched_window : public help_window {
 public:
  QList<QSizeF> read_at;

 protected:
  // Notes the size before the base class reads the page. Pictures and style sheets come through
  // here too and are left out, so the length of `read_at` is the number of page reads.
  QVariant loadResource(int type, const QUrl& name) override {
    if (type == QTextDocument::HtmlResource) read_at << document()->pageSize();
    return help_window::loadResource(type, name);
  }
};

TEST_F(crafted_help, a_page_is_read_in_before_a_line_of_it_is_laid_out) {
  // Laid out as they were read, sizes past the caps would take Qt's layout past its last pixel.
  write_file(at("next.html"), QByteArray("<p>x</p>").repeated(3000));
  write_file(at("winzanbo.hlp"), "<p>first page</p>");
  watched_window window;
  window.resize(400, 600);
  window.show();
  ASSERT_TRUE(window.open("winzanbo.hlp", {help}));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.setSource(QUrl::fromLocalFile(at("next.html")));
  // One read for the document and one for the next page; a further entry would mean that a page
  // was read twice.
  ASSERT_EQ(window.read_at.size(), 2);
  for (const QSizeF& size : window.read_at) EXPECT_TRUE(size.isNull()) << size.width() << " × " << size.height();
  EXPECT_FALSE(window.document()->pageSize().isNull()) << "laid out once read";
  EXPECT_EQ(window.toPlainText().count('x'), 3000);
}

TEST_F(crafted_help, another_place_on_a_capped_page_reads_it_not_again) {
  // (Its sizes capped change the page, so that Qt would read it again for the place; read again, a
  // page of more such margins would never be laid out.)
  write_file(at("winzanbo.hlp"), "<p><a href=\"#end\">to the end</a></p>" +
                                     QByteArray("<p style=\"margin-top:100000px\">x</p>").repeated(10) +
                                     "<p><a name=\"end\"></a>the end</p>");
  watched_window window;
  window.resize(400, 600);
  window.show();
  ASSERT_TRUE(window.open("winzanbo.hlp", {help}));
  ASSERT_EQ(window.read_at.size(), 1);
  // Resolving `#end` against the page's address keeps the path and adds the fragment, so only the
  // place differs.
  window.setSource(QUrl::fromLocalFile(at("winzanbo.hlp")).resolved(QUrl("#end")));
  EXPECT_EQ(window.read_at.size(), 1) << "the page was read again";
  EXPECT_GT(window.verticalScrollBar()->value(), 0);
}

TEST_F(crafted_help, a_page_that_would_cost_too_much_to_lay_out_shows_a_note_instead) {
  // (More tables than a page may have, made by Qt for rows of no table: quick to lay out all the same,
  // so that a window that laid it out would fail here, not hang.)
  const QByteArray costly = QByteArray("<p><tr><td>ячейка</td></tr>").repeated(help_page_tables + 100);
  write_file(at("costly.html"), costly);
  write_file(at("winzanbo.hlp"), "<p>first page <a href=\"costly.html\">costly</a></p>");
  for (const bool as_document : {true, false}) {
    SCOPED_TRACE(as_document ? "the document itself" : "a page it links to");
    if (as_document) write_file(at("winzanbo.hlp"), costly);
    help_window window;
    window.resize(400, 600);
    window.show();
    // Showing the note still counts as opening: the answer is true, unlike for a file that is
    // refused or missing.
    ASSERT_TRUE(window.open("winzanbo.hlp", {help}));
    if (!as_document) window.setSource(QUrl::fromLocalFile(at("costly.html")));
    const QString text = window.toPlainText();
    EXPECT_TRUE(text.contains("слишком велика")) << text.left(200).toStdString();
    EXPECT_FALSE(text.contains("ячейка"));
  }
}

TEST_F(crafted_help, the_window_zooms_in_only_as_far_as_the_page_fits) {
  const struct {
    const char* name;
    QByteArray page;
    bool zooms_all_the_way;
  } cases[] = {
      {"a short page", "<p>a short page</p>", true},
      {"a long word in a narrow cell, near the height at first",
       "<table><tr><td width=1>" + QByteArray(250000, 'w') + "</td></tr></table>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(at("winzanbo.hlp"), c.page);
    help_window window;
    ASSERT_TRUE(window.open("winzanbo.hlp", {help}));
    // The zoom limit has a meaning only if the page fits to begin with; the long word must pass
    // here and stop fitting at some larger size.
    ASSERT_TRUE(page_fits(*window.document()));
    const qreal first = window.document()->defaultFont().pointSizeF();
    window.zoomIn(20);  // as twenty turns of the wheel with Ctrl do
    const qreal zoomed = window.document()->defaultFont().pointSizeF();
    // From 9 pt, the short page must reach exactly 29. The long one must stop anywhere below that,
    // and the bound checked last says whether it stopped in time.
    EXPECT_EQ(zoomed == first + 20, c.zooms_all_the_way) << first << " pt, zoomed to " << zoomed;
    EXPECT_EQ(window.font().pointSizeF(), zoomed) << "the window and its page at one size";
    EXPECT_LE(page_height_bound(*window.document()), help_page_height);
  }
}

TEST_F(crafted_help, linked_style_sheets_take_what_the_page_leaves_them) {
  // A sheet of 20 000 characters: the page's elements decide whether it is read.
  write_file(at("red.css"), "p { color: #ff0000; } /*" + QByteArray(20000, 'c') + "*/");
  const struct {
    int paragraphs;
    bool styled;
  } cases[] = {{10, true}, {int(help_style_work / 20000), false}};
  for (const auto& c : cases) {
    write_file(at("winzanbo.hlp"),
               "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"red.css\"></head><body>" +
                   QByteArray("<p>x").repeated(c.paragraphs) + "</body></html>");
    help_window window;
    ASSERT_TRUE(window.open("winzanbo.hlp", {help}));
    // At the end of the document the cursor takes the format of the character before it, the last
    // `x`. Without the sheet no foreground is set, and the colour read is not red.
    QTextCursor last(window.document());
    last.movePosition(QTextCursor::End);
    EXPECT_EQ(last.charFormat().foreground().color() == QColor(Qt::red), c.styled) << c.paragraphs << " paragraphs";
  }
}

}  // namespace
}  // namespace zanbo
