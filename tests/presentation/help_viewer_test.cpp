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

#include <QBuffer>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include "help_viewer/help_files.h"
#include "help_viewer/help_image.h"
#include "help_viewer/help_page.h"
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
  help_window viewer;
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
  help_window viewer;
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

  help_window viewer;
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
  help_window viewer;
  viewer.show();
  ASSERT_TRUE(viewer.open("winzanbo.hlp", dirs));
  QTest::qWait(100);
  EXPECT_FALSE(server.waitForNewConnection(200));
}

TEST(HelpDocument, CoversTheGameTheMenusAndTheFiles) {
  QFile f(QStringLiteral(ZANBO_HELP_SOURCE));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  help_window viewer;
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
    read_events();
    return {opens_.begin(), opens_.end()};
  }
  size_t opens(const std::string& name) {
    read_events();
    return opens_.count(name);
  }

 private:
  void read_events() {
    alignas(inotify_event) char buf[8192];
    for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;) {
      for (char* p = buf; p < buf + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        if (e->len > 0) opens_.insert(e->name);
        p += sizeof(inotify_event) + e->len;
      }
    }
  }
  int fd_;
  std::multiset<std::string> opens_;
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
    // Qt's SVG reader would load these pictures itself, from anywhere.
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                           "width='8' height='8'><image xlink:href='/etc/passwd' width='8' height='8'/>"
                           "<image xlink:href='" + tmp.filePath("outside.png").toUtf8() +
                           "' width='8' height='8'/></svg>";
    write_file(QDir(help).filePath("picture.svg"), svg);
    write_file(QDir(help).filePath("svg_named.png"), svg);
  }
  QString at(const char* name) const { return QDir(help).filePath(name); }
  QPixmap image(help_window& v, const char* src) const {
    return v.document()->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(src))).value<QPixmap>();
  }

  QTemporaryDir tmp;
  QString help;
};

TEST_F(CraftedHelp, OpensNothingOutsideItsFolderNorAnythingButSmallRegularFiles) {
  opened_files outside(tmp.path()), inside(help);
  help_window viewer;
  viewer.resize(400, 600);
  viewer.show();
  ASSERT_TRUE(viewer.open("winzanbo.hlp", {help}));
  QTest::qWait(50);
  EXPECT_TRUE(viewer.toPlainText().startsWith("crafted help"));
  EXPECT_EQ(image(viewer, "ball.png").size(), QSize(8, 6)) << "a picture of the folder is shown";
  for (const char* src : {"/etc/shadow", "/etc/passwd", "../outside.png", "link_out.png", "fifo.png", "/dev/zero",
                          "huge.png", "picture.svg", "svg_named.png"})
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
    help_window viewer;
    EXPECT_EQ(viewer.open("winzanbo.hlp", {help}), c.shown);
    EXPECT_FALSE(viewer.toPlainText().contains("root:")) << "another file shown as the help";
  }
}

TEST_F(CraftedHelp, APictureIsDecodedOnceAndDrawnNoLargerThanTheCap) {
  QByteArray doc = "<p>pictures</p><img src=\"ball.png\" width=30000 height=30000>";
  for (int i = 0; i < 40; ++i) doc += "<img src=\"ball.png?" + QByteArray::number(i) + "\">";
  write_file(at("winzanbo.hlp"), doc);
  opened_files inside(help);
  help_window viewer;
  viewer.resize(400, 600);
  viewer.show();
  ASSERT_TRUE(viewer.open("winzanbo.hlp", {help}));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
  viewer.grab();  // every picture drawn, so every one asked for
  EXPECT_EQ(inside.opens("ball.png"), 1u) << "a query made the picture decode again";
  int pictures = 0;
  for (QTextBlock b = viewer.document()->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      if (!it.fragment().charFormat().isImageFormat()) continue;
      const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
      EXPECT_LE(f.width(), 2048);
      EXPECT_LE(f.height(), 2048);
      ++pictures;
    }
  }
  EXPECT_EQ(pictures, 41);
}

// ---- the pictures a page may show ----

QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format)) << format;
  return bytes;
}

TEST(HelpImage, OnlyTheFourFormatsByTheirBytesAndUnderTheCaps) {
  QImage small(3, 2, QImage::Format_RGB32);
  small.fill(Qt::red);
  QImage mono_cap(2048, 2048, QImage::Format_Mono), mono_over(2049, 2049, QImage::Format_Mono),
      wide(help_image_side + 1, 1, QImage::Format_Mono), tall(1, help_image_side + 1, QImage::Format_Mono);
  for (QImage* i : {&mono_cap, &mono_over, &wide, &tall}) i->fill(0);
  const QByteArray png = encoded(small, "png");
  const struct {
    const char* name;
    QByteArray bytes;
    QSize shown;  // 0×0: nothing shown
  } cases[] = {
      {"PNG", png, {3, 2}},
      {"JPEG", encoded(small, "jpeg"), {3, 2}},
      // (Qt writes no GIF: a 1×1 one by hand)
      {"GIF", QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,\x00\x00\x00\x00"
                         "\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;", 34), {1, 1}},
      {"BMP", encoded(small, "bmp"), {3, 2}},
      {"PNG of the pixel cap", encoded(mono_cap, "png"), {2048, 2048}},
      {"PNG over the pixel cap", encoded(mono_over, "png"), {0, 0}},
      {"PNG wider than the side", encoded(wide, "png"), {0, 0}},
      {"PNG taller than the side", encoded(tall, "png"), {0, 0}},
      {"PNG cut short", png.left(png.size() / 2), {0, 0}},
      {"SVG", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4'/></svg>", {0, 0}},
      {"ICO", encoded(small, "ico"), {0, 0}},
      {"nothing", QByteArray(), {0, 0}},
  };
  for (const auto& c : cases) {
    const QImage image = decode_help_image(c.bytes);
    EXPECT_EQ(image.size(), c.shown) << c.name;
  }
}

// ---- what a page may cost: the caps applied before Qt parses it ----

QByteArray repeated(int n, const QByteArray& text) { return text.repeated(n); }

// The document Qt makes of `html` once capped.
struct capped_document {
  explicit capped_document(const QByteArray& html) { doc.setHtml(capped_help_page(QString::fromUtf8(html))); }
  int deepest_table(QTextFrame* frame = nullptr, int depth = 0) const {
    if (!frame) frame = doc.rootFrame();
    int deepest = depth;
    for (QTextFrame* child : frame->childFrames()) {
      const bool table = qobject_cast<QTextTable*>(child) != nullptr;
      deepest = std::max(deepest, deepest_table(child, depth + table));
    }
    return deepest;
  }
  int largest_span(QTextFrame* frame = nullptr) const {
    if (!frame) frame = doc.rootFrame();
    int largest = 0;
    for (QTextFrame* child : frame->childFrames()) {
      if (auto* t = qobject_cast<QTextTable*>(child)) {
        for (int r = 0; r < t->rows(); ++r)
          for (int c = 0; c < t->columns(); ++c)
            largest = std::max({largest, t->cellAt(r, c).rowSpan(), t->cellAt(r, c).columnSpan()});
      }
      largest = std::max(largest, largest_span(child));
    }
    return largest;
  }
  int deepest_list() const {
    int deepest = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
      if (b.textList()) deepest = std::max(deepest, b.textList()->format().indent());
    return deepest;
  }
  QString text() const { return doc.toPlainText(); }
  QTextDocument doc;
};

TEST(HelpPage, CostlyShapesAreCappedAndTheirTextKept) {
  const capped_document tables(repeated(22, "<table><tr><td>x") + repeated(22, "</td></tr></table>"));
  EXPECT_EQ(tables.deepest_table(), help_table_depth);
  EXPECT_EQ(tables.text().count('x'), 22);

  const capped_document lists(repeated(40, "<ul><li>x") + repeated(40, "</ul>") + "<p>after</p>");
  EXPECT_EQ(lists.deepest_list(), help_list_depth);
  EXPECT_EQ(lists.text().count('x'), 40);

  const capped_document spans("<table>" + repeated(50, "<tr><td rowspan=30000 colspan='99999999999'>x</td></tr>") +
                              "</table>");
  EXPECT_EQ(spans.largest_span(), help_span_cap);
  EXPECT_EQ(spans.text().count('x'), 50);

  // Qt's import takes the square of a page's list items and table parts: their number is capped.
  const capped_document items("<ul>" + repeated(help_list_items + 10, "<li>x</li>") + "</ul>");
  int listed = 0;
  for (QTextBlock b = items.doc.begin(); b.isValid(); b = b.next()) listed += b.textList() != nullptr;
  EXPECT_EQ(listed, help_list_items);
  EXPECT_EQ(items.text().count('x'), help_list_items + 10);
  const capped_document rows("<table>" + repeated(help_table_parts, "<tr><td>x</td></tr>") + "</table>");
  const auto* table = qobject_cast<QTextTable*>(rows.doc.rootFrame()->childFrames().value(0));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), help_table_parts / 2);
  EXPECT_EQ(rows.text().count('x'), help_table_parts);

  // Past the depth an element's tags go, not its text, and its end does not close an outer one.
  const QString divs = capped_help_page(QString::fromLatin1(repeated(100, "<div>") + "deep" + repeated(100, "</div>") +
                                                            "<b>bold</b>"));
  EXPECT_EQ(divs.count("<div>"), help_element_depth);
  EXPECT_EQ(divs.count("</div>"), help_element_depth);
  EXPECT_TRUE(divs.endsWith("deep" + QString("</div>").repeated(help_element_depth) + "<b>bold</b>"));
}

TEST(HelpPage, ALongWordMayBreakAndNothingElseChanges) {
  const QString word(1000, u'w');
  const QString capped = capped_help_page("<p>" + word + "</p>");
  EXPECT_EQ(capped.count(QChar(0x200B)), 1000 / help_word_cap);
  EXPECT_EQ(QString(capped).remove(QChar(0x200B)), "<p>" + word + "</p>");
  for (const QString& piece : capped.mid(3).chopped(4).split(QChar(0x200B))) EXPECT_LE(piece.size(), help_word_cap);
  // A style sheet, a comment and an attribute are never broken, nor an entity.
  const QString tags = "<style>p{font-family:" + QString(300, u'f') + "}</style><!--" + QString(300, u'c') +
                       "--><a href=\"" + QString(300, u'h') + "\">";
  const QString entities = QString(help_word_cap - 2, u'a') + "&amp;&#x44F;&nbsp;</a>";
  const QString whole = capped_help_page(tags + entities);
  EXPECT_TRUE(whole.startsWith(tags));
  EXPECT_EQ(QString(whole).remove(QChar(0x200B)), tags + entities);
  for (const char* entity : {"&amp;", "&#x44F;", "&nbsp;"}) EXPECT_TRUE(whole.contains(entity)) << entity;
}

TEST(HelpPage, TheGamesOwnDocumentPassesUnchanged) {
  QFile f(QStringLiteral(ZANBO_HELP_SOURCE));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString doc = QString::fromUtf8(f.readAll());
  EXPECT_EQ(capped_help_page(doc), doc);
}

}  // namespace
}  // namespace zanbo
