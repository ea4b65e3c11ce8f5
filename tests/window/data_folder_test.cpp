// Where --data-folder keeps the game's files: under XDG_DATA_HOME when it is set and absolute,
// otherwise under a real home (set, absolute, an existing folder), and nowhere without one, so no
// folder is ever made at /.local or under a home that is not there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <optional>
#include <string>

#include "window/app/launch_options.h"

namespace zanbo::testing {
namespace {

struct home_case {
  const char* what;
  std::optional<std::string> home;      // nothing: unset
  std::optional<std::string> xdg_data;  // nothing: unset
  std::optional<std::string> folder;    // nothing: no data folder
};

TEST(data_folder, only_under_xdg_data_home_or_a_real_home) {
  char name[] = "/tmp/zanbo-home-XXXXXX";
  ASSERT_NE(::mkdtemp(name), nullptr);
  const std::string home = name;
  const std::string file = home + "/a-file";
  QFile(QString::fromStdString(file)).open(QIODevice::WriteOnly);
  const home_case cases[] = {
      {"a real home", home, std::nullopt, home + "/.local/share/winzanbo"},
      {"a real home, a relative XDG_DATA_HOME", home, "data", home + "/.local/share/winzanbo"},
      {"a real home, an empty XDG_DATA_HOME", home, "", home + "/.local/share/winzanbo"},
      {"an empty HOME", "", std::nullopt, std::nullopt},
      {"no HOME", std::nullopt, std::nullopt, std::nullopt},
      {"a relative HOME", "home", std::nullopt, std::nullopt},
      {"a missing HOME", home + "/gone", std::nullopt, std::nullopt},
      {"a HOME that is a file", file, std::nullopt, std::nullopt},
      {"no HOME, XDG_DATA_HOME set", std::nullopt, "/srv/data", "/srv/data/winzanbo"},
      {"a missing HOME, XDG_DATA_HOME set", home + "/gone", "/srv/data/", "/srv/data/winzanbo"},
  };
  const char* const kept_home = std::getenv("HOME");
  const std::string saved_home = kept_home ? kept_home : "";
  for (const home_case& c : cases) {
    SCOPED_TRACE(c.what);
    c.home ? ::setenv("HOME", c.home->c_str(), 1) : ::unsetenv("HOME");
    c.xdg_data ? ::setenv("XDG_DATA_HOME", c.xdg_data->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    const std::optional<QString> folder = data_folder();
    if (c.folder) {
      ASSERT_TRUE(folder.has_value());
      EXPECT_EQ(folder->toStdString(), *c.folder);
    } else {
      EXPECT_FALSE(folder.has_value()) << folder->toStdString();
    }
  }
  kept_home ? ::setenv("HOME", saved_home.c_str(), 1) : ::unsetenv("HOME");
  ::unsetenv("XDG_DATA_HOME");
  // With no home to copy from, the folder is made and entered, and nothing is copied into it.
  const QString start = QDir::currentPath();
  const QString folder = QString::fromStdString(home + "/data/winzanbo");
  EXPECT_TRUE(enter_data_folder(folder, std::nullopt));
  EXPECT_EQ(QDir::currentPath(), folder);
  EXPECT_TRUE(QDir(folder).isEmpty());
  QDir::setCurrent(start);
  std::system(("rm -rf '" + home + "'").c_str());
}

}  // namespace
}  // namespace zanbo::testing
