// The help viewer: where it looks, what it shows, and that it stays out of the game's way.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QPixmap>
#include <functional>
#include <set>
#include <string>

#include "help_viewer/help_window.h"
#include "window/presentation/help_viewer.h"

namespace zanbo {
namespace {

void write_file(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

class HelpViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    for (const char* d : {"work", "beside", "data"}) {
      ASSERT_TRUE(QDir(tmp.path()).mkpath(d));
      dirs << tmp.filePath(d);
    }
  }
  QString in(int dir) const { return QDir(dirs[dir]).filePath("winzanbo.hlp"); }

  QTemporaryDir tmp;
  QStringList dirs;
};

TEST_F(HelpViewer, SearchOrderIsWorkingDirectoryThenBesideTheProgramThenData) {
  const QStringList d = help_search_dirs();
  ASSERT_EQ(d.size(), 3);
  EXPECT_EQ(d[0], QDir::currentPath());
  EXPECT_EQ(d[1], QCoreApplication::applicationDirPath());
  EXPECT_EQ(d[2], QStringLiteral(ZANBO_DATA_DIR));
}

TEST_F(HelpViewer, TheFirstFolderHoldingTheFileWins) {
  const struct {
    std::vector<int> present;
    int found;  // -1: none
  } cases[] = {
      {{0, 1, 2}, 0}, {{1, 2}, 1}, {{2}, 2}, {{0, 2}, 0}, {{}, -1},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 3; ++i) QFile::remove(in(i));
    for (int i : c.present) write_file(in(i), "<p>x</p>");
    const QString found = find_help_file("winzanbo.hlp", dirs);
    EXPECT_EQ(found, c.found < 0 ? QString() : QFileInfo(in(c.found)).absoluteFilePath()) << c.found;
  }
}

TEST_F(HelpViewer, AFolderOfThatNameIsNotTheFile) {
  ASSERT_TRUE(QDir(dirs[0]).mkdir("winzanbo.hlp"));
  write_file(in(2), "<p>x</p>");
  EXPECT_EQ(find_help_file("winzanbo.hlp", dirs), QFileInfo(in(2)).absoluteFilePath());
  EXPECT_TRUE(find_help_file("", dirs).isEmpty());
}

TEST_F(HelpViewer, ShowsTheFoundFileAtItsStart) {
  QByteArray doc = "<html><body><h1>Начало</h1>";
  for (int i = 0; i < 300; ++i) doc += "<p>строка</p>";
  doc += "<h2><a name=\"end\"></a>Конец</h2></body></html>";
  write_file(in(1), doc);
  help_viewer viewer;
  viewer.resize(300, 200);
  viewer.show();
  ASSERT_TRUE(viewer.open("winzanbo.hlp", dirs));
  EXPECT_EQ(viewer.file(), QFileInfo(in(1)).absoluteFilePath());
  EXPECT_TRUE(viewer.toPlainText().startsWith("Начало"));
  // Opened again after reading further down, it goes back to the start.
  viewer.scrollToAnchor("end");
  ASSERT_GT(viewer.verticalScrollBar()->value(), 0);
  ASSERT_TRUE(viewer.open("winzanbo.hlp", dirs));
  EXPECT_EQ(viewer.verticalScrollBar()->value(), 0);
}

TEST_F(HelpViewer, SaysSoWhenNothingIsFound) {
  help_viewer viewer;
  write_file(in(0), "<p>old</p>");
  ASSERT_TRUE(viewer.open("winzanbo.hlp", dirs));
  QFile::remove(in(0));
  EXPECT_FALSE(viewer.open("winzanbo.hlp", dirs));
  EXPECT_TRUE(viewer.file().isEmpty());
  const QString text = viewer.toPlainText();
  EXPECT_TRUE(text.contains("Файл справки «winzanbo.hlp» не найден")) << text.toStdString();
  for (const QString& d : dirs) EXPECT_TRUE(text.contains(d)) << d.toStdString();
  EXPECT_FALSE(text.contains("old"));
}

// A help folder whose first page links to every kind of place; each link's text names it.
class HelpLinks : public HelpViewer {
 protected:
  void SetUp() override {
    HelpViewer::SetUp();
    ASSERT_TRUE(QDir(tmp.path()).mkpath("outside"));
    ASSERT_TRUE(QDir(dirs[0]).mkpath("sub"));
    write_file(tmp.filePath("outside/secret.html"), "<p>secret page</p>");
    write_file(QDir(dirs[0]).filePath("other.html"), "<p>the other page</p>");
    write_file(QDir(dirs[0]).filePath("sub/page.html"), "<p>a page below</p>");
    ASSERT_TRUE(QFile::link(tmp.filePath("outside/secret.html"), QDir(dirs[0]).filePath("alias.html")));
    const QString outside = QUrl::fromLocalFile(tmp.filePath("outside/secret.html")).toString();
    const QString links[][2] = {
        {"#bottom", "L-anchor"},
        {"other.html", "L-beside"},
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
    QByteArray doc = "<html><body><h1>first page</h1>";
    for (const auto& l : links) doc += QStringLiteral("<p><a href=\"%1\">%2</a></p>").arg(l[0], l[1]).toUtf8();
    for (int i = 0; i < 200; ++i) doc += "<p>filler</p>";
    doc += "<p><a name=\"bottom\"></a>bottom of the page</p></body></html>";
    write_file(in(0), doc);
    viewer.set_desktop_opener([this](const QUrl& u) { opened << u; });
    viewer.resize(400, 600);
    viewer.show();
    ASSERT_TRUE(viewer.open("winzanbo.hlp", dirs));
    first_page = viewer.source();
  }

  // Clicks the middle of the link whose text is `text`, as a player would.
  void click(const QString& text) {
    viewer.open("winzanbo.hlp", dirs);
    QTextCursor at = viewer.document()->find(text);
    ASSERT_FALSE(at.isNull()) << text.toStdString();
    at.setPosition(at.selectionStart() + 2);
    const QPoint p = viewer.cursorRect(at).center();
    ASSERT_FALSE(viewer.anchorAt(p).isEmpty()) << "no link under the click on " << text.toStdString();
    QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, p);
  }

  help_viewer viewer;
  QList<QUrl> opened;
  QUrl first_page;
};

TEST_F(HelpLinks, PagesOfTheDocumentOpenInTheViewer) {
  click("L-beside");
  EXPECT_EQ(viewer.source(), QUrl::fromLocalFile(QDir(dirs[0]).filePath("other.html")));
  EXPECT_TRUE(viewer.toPlainText().contains("the other page"));
  click("L-anchor");
  EXPECT_EQ(viewer.source().adjusted(QUrl::RemoveFragment), first_page);
  EXPECT_GT(viewer.verticalScrollBar()->value(), 0);
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(HelpLinks, WebAndMailLinksGoToTheDesktop) {
  for (const char* text : {"L-https", "L-http", "L-mailto"}) {
    opened.clear();
    click(text);
    ASSERT_EQ(opened.size(), 1) << text;
    EXPECT_EQ(viewer.source(), first_page) << text;
    EXPECT_TRUE(viewer.toPlainText().startsWith("first page")) << text;
  }
  opened.clear();
  click("L-https");
  EXPECT_EQ(opened.value(0), QUrl("https://example.invalid/page"));
}

TEST_F(HelpLinks, EveryOtherLinkDoesNothing) {
  for (const char* text : {"L-apt", "L-smb", "L-custom", "L-qrc", "L-file-outside", "L-relative-outside",
                           "L-below", "L-link-out", "L-missing"}) {
    click(text);
    EXPECT_TRUE(opened.isEmpty()) << text << " went to the desktop";
    EXPECT_EQ(viewer.source(), first_page) << text;
    EXPECT_TRUE(viewer.toPlainText().startsWith("first page")) << text;
    EXPECT_FALSE(viewer.toPlainText().contains("secret")) << text;
  }
  // Nor can the page be reached by setting the source directly.
  viewer.setSource(QUrl::fromLocalFile(tmp.filePath("outside/secret.html")));
  EXPECT_EQ(viewer.source(), first_page);
}

TEST_F(HelpViewer, LoadsNoRemoteImages) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  const QString where = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
  write_file(in(0), QStringLiteral("<p>page <img src=\"%1/ball.png\"></p>"
                                   "<p style=\"background-image: url(%1/tile.png)\">x</p>")
                        .arg(where)
                        .toUtf8());
  help_viewer viewer;
  viewer.show();
  ASSERT_TRUE(viewer.open("winzanbo.hlp", dirs));
  QTest::qWait(100);
  EXPECT_FALSE(server.waitForNewConnection(200));
}

TEST(HelpDocument, CoversTheGameTheMenusAndTheFiles) {
  QFile f(QStringLiteral(ZANBO_HELP_SOURCE));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  help_viewer viewer;
  viewer.setHtml(QString::fromUtf8(f.readAll()));
  const QString text = viewer.toPlainText();
  for (const char* needle :
       {"Игра", "Новая", "Закончить", "Отменить ход", "Выход", "Параметры", "Звук", "Показать следующие",
        "Таблица победителей", "Справка", "О программе", "Файл справки", "2 × N − 5", "winzanbo.tbl",
        "winzanbo.ini", "F1", "Пробел", "Enter", "стрелками"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(needle))) << needle;
  EXPECT_FALSE(text.contains('&'));
}

// ---- crafted help folders: the viewer reads only regular files of capped size in its own folder ----

constexpr qint64 hundred_mb = 100LL * 1024 * 1024;

void make_fifo(const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); }

void make_sparse(const QString& path, const QByteArray& head, qint64 size) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(head);
  ASSERT_TRUE(f.resize(size));
}

// Every file opened in one folder from now on (not below it), by name, as the system records it.
class opened_files {
 public:
  explicit opened_files(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_GE(inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN), 0);
  }
  ~opened_files() { ::close(fd_); }
  std::set<std::string> names() {
    alignas(inotify_event) char buf[8192];
    for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;) {
      for (char* p = buf; p < buf + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        if (e->len > 0) names_.insert(e->name);
        p += sizeof(inotify_event) + e->len;
      }
    }
    return names_;
  }

 private:
  int fd_;
  std::set<std::string> names_;
};

// The crafted folder of tests/fixtures/help, laid out with the files a repository cannot hold: a link
// out of the folder, a FIFO, a picture over the cap, a 100 MB page, and files outside it to point at.
class CraftedHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    help = tmp.filePath("help");
    ASSERT_TRUE(QDir().mkpath(help));
    const QDir fixtures(QStringLiteral(ZANBO_HELP_FIXTURES));
    for (const QString& name : fixtures.entryList(QDir::Files)) {
      QFile f(fixtures.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      write_file(QDir(help).filePath(name), f.readAll().replace("@OUTSIDE@", tmp.path().toUtf8()));
    }
    ASSERT_TRUE(QFile::copy(fixtures.filePath("ball.png"), tmp.filePath("outside.png")));
    write_file(tmp.filePath("outside.css"), "p { color: #ff0000; }");
    ASSERT_TRUE(QFile::link("../outside.png", QDir(help).filePath("link_out.png")));
    make_fifo(QDir(help).filePath("fifo.png"));
    make_sparse(QDir(help).filePath("huge.png"), "\x89PNG", help_image_bytes + 1);
    make_sparse(QDir(help).filePath("big.html"), "<p>the big page</p>", hundred_mb);
  }
  QString at(const char* name) const { return QDir(help).filePath(name); }
  QPixmap image(help_viewer& v, const char* src) const {
    return v.document()->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(src))).value<QPixmap>();
  }

  QTemporaryDir tmp;
  QString help;
};

TEST_F(CraftedHelp, OpensNothingOutsideItsFolderNorAnythingButSmallRegularFiles) {
  opened_files outside(tmp.path()), inside(help);
  help_viewer viewer;
  viewer.resize(400, 600);
  viewer.show();
  ASSERT_TRUE(viewer.open("winzanbo.hlp", {help}));
  QTest::qWait(50);
  EXPECT_TRUE(viewer.toPlainText().startsWith("crafted help"));
  EXPECT_EQ(image(viewer, "ball.png").size(), QSize(8, 6)) << "a picture of the folder is shown";
  for (const char* src : {"/etc/shadow", "/etc/passwd", "../outside.png", "link_out.png", "fifo.png", "/dev/zero",
                          "huge.png"})
    EXPECT_EQ(image(viewer, src).size(), QSize(1, 1)) << src << " gave more than an empty picture";
  // A page over the cap is not shown, whether followed or set.
  viewer.setSource(QUrl::fromLocalFile(at("big.html")));
  EXPECT_TRUE(viewer.toPlainText().startsWith("crafted help"));

  EXPECT_EQ(outside.names(), std::set<std::string>{}) << "a file outside the help folder was opened";
  const std::set<std::string> opened = inside.names();
  for (const char* never : {"fifo.png", "huge.png", "big.html", "link_out.png"})
    EXPECT_EQ(opened.count(never), 0u) << never << " was opened";
  EXPECT_EQ(opened.count("ball.png"), 1u) << "the inotify record sees what is opened";
}

TEST_F(CraftedHelp, TheDocumentItselfMustBeASmallRegularFileOfItsFolder) {
  const struct {
    const char* name;
    std::function<void(const QString& doc)> make;
    bool shown;
  } cases[] = {
      {"a link to /etc/passwd", [](const QString& d) { ASSERT_TRUE(QFile::link("/etc/passwd", d)); }, false},
      {"a link out of the folder", [](const QString& d) { ASSERT_TRUE(QFile::link("../outside.css", d)); }, false},
      {"a FIFO", [](const QString& d) { make_fifo(d); }, false},
      {"a 100 MB page", [](const QString& d) { make_sparse(d, "<p>big</p>", hundred_mb); }, false},
      {"a page a byte over the cap", [](const QString& d) { make_sparse(d, "<p>big</p>", help_page_bytes + 1); }, false},
      {"a page of the cap exactly", [](const QString& d) { make_sparse(d, "<p>cap</p>", help_page_bytes); }, true},
      {"a link to a page of its folder", [](const QString& d) { ASSERT_TRUE(QFile::link("style.css", d)); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(at("winzanbo.hlp"));
    c.make(at("winzanbo.hlp"));
    if (HasFatalFailure()) return;
    EXPECT_EQ(find_help_file("winzanbo.hlp", {help}).isEmpty(), !c.shown);
    help_viewer viewer;
    EXPECT_EQ(viewer.open("winzanbo.hlp", {help}), c.shown);
    EXPECT_FALSE(viewer.toPlainText().contains("root:")) << "another file shown as the help";
  }
}

}  // namespace
}  // namespace zanbo
