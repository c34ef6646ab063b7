/*
 * Checks the path arithmetic of DataHome with made-up roots; no folder is created or read. The
 * first tests cover joining, the command line and template names. The last one changes the process
 * environment, which all tests in the program share, so ScopedEnv guards put both variables back
 * when it ends.
 */
#include "common/settings/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zeb {
namespace {

TEST(DataHomeTest, FoldersAndFilesHangOffTheProgramFolder) {
  const DataHome home("/srv/zeb");
  EXPECT_EQ(home.logs(), "/srv/zeb/Conf/Logs");
  EXPECT_EQ(home.quick_images(), "/srv/zeb/Conf/Quick Images");
  EXPECT_EQ(home.database(), "/srv/zeb/Data/zeb.db");
  EXPECT_EQ(home.zebconf_ini(), "/srv/zeb/Conf/zebconf.ini");
  EXPECT_EQ(home.sessions_ini(), "/srv/zeb/Conf/sessions.ini");
  EXPECT_EQ(home.quick_images_ini(), "/srv/zeb/Conf/Quick Images/quickimages.ini");
  EXPECT_EQ(home.templates_ini(), "/srv/zeb/Conf/Templates/Templates.ini");
  EXPECT_EQ(home.current_version_ini(), "/srv/zeb/currentvesion.ini");
  EXPECT_EQ(home.backup(), "/srv/zeb/Back-up");
  const auto created = home.folders_created_at_startup();
  // An assertion that stops the test, since front() and back() are undefined on an empty vector.
  ASSERT_EQ(created.size(), 9u);
  EXPECT_EQ(created.front(), home.logs());
  EXPECT_EQ(created.back(), home.backup());
}

TEST(DataHomeTest, HomeFromTheCommandLine) {
  // The options before --home show that unknown arguments are passed over wherever they stand.
  const char* separate[] = {"zebconsole", "--port", "1", "--home", "/tmp/h"};
  EXPECT_EQ(DataHome::FromCommandLine(5, separate).root(), "/tmp/h");
  const char* joined[] = {"zebconsole", "--home=/tmp/j"};
  EXPECT_EQ(DataHome::FromCommandLine(2, joined).root(), "/tmp/j");
  const char* none[] = {"zebconsole"};
  // Compared with DefaultRoot() and not with a fixed path, because the result depends on the
  // environment of the test run.
  EXPECT_EQ(DataHome::FromCommandLine(1, none).root(), DataHome::DefaultRoot());
  const char* dangling[] = {"zebconsole", "--home"};
  EXPECT_THROW(DataHome::FromCommandLine(2, dangling), std::invalid_argument);
}

TEST(DataHomeTest, TemplateNamesStayInsideTheTemplatesFolder) {
  const DataHome home("/srv/zeb");
  // An expected nullopt marks a name that must be refused. The rows cover both separators,
  // climbing out at the start and in the middle, absolute names, a drive letter and blanks.
  struct Case {
    const char* stored;
    std::optional<std::filesystem::path> expected;
  } cases[] = {
      {"800x600\\Blue Whirl\\6 MSG.htm", "/srv/zeb/Conf/Templates/800x600/Blue Whirl/6 MSG.htm"},
      {"800x600/Blue Circles/1 MSG.htm", "/srv/zeb/Conf/Templates/800x600/Blue Circles/1 MSG.htm"},
      {".\\zeb.bt", "/srv/zeb/Conf/Templates/zeb.bt"},
      {"..\\..\\Data\\zeb.db", std::nullopt},
      {"800x600\\..\\..\\x.htm", std::nullopt},
      {"a/../b.htm", std::nullopt},
      {"\\etc\\passwd", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"C:\\Windows\\win.ini", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(home.resolve_template(c.stored), c.expected) << c.stored;
  // The way back from the first row: separators turn into "\" again.
  EXPECT_EQ(StoredTemplateName("800x600/Blue Whirl/6 MSG.htm"), "800x600\\Blue Whirl\\6 MSG.htm");
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// Sets a variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // Keeps the pointer to the name, not a copy, so the name must outlive the guard; a string
  // literal does.
  explicit ScopedEnv(const char* name) : name_(name) {
    // Copies the value, because a later setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
  }
  ~ScopedEnv() {
    // An empty optional means the variable was unset, which differs from set but empty, so it is
    // removed again.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly after others had changed it.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataHomeTest, TheDefaultHomeFollowsTheXdgDataHome) {
  ScopedEnv keep_xdg("XDG_DATA_HOME");
  ScopedEnv keep_home("HOME");
  struct Case {
    const char* xdg;  // null: unset
    const char* home;
    std::filesystem::path expected;
  } cases[] = {
      {"/srv/venue/data", "/home/venue", "/srv/venue/data/zeb"},
      {nullptr, "/home/venue", "/home/venue/.local/share/zeb"},
      {"", "/home/venue", "/home/venue/.local/share/zeb"},
      {"relative/data", "/home/venue", "/home/venue/.local/share/zeb"},
  };
  // DefaultRoot() reads the environment on each call and keeps nothing, so every row takes effect
  // at once.
  for (const Case& c : cases) {
    if (c.xdg) {
      ::setenv("XDG_DATA_HOME", c.xdg, 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
    ::setenv("HOME", c.home, 1);
    // Streaming a null character pointer is undefined, hence the substitute text.
    EXPECT_EQ(DataHome::DefaultRoot(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

}  // namespace
}  // namespace zeb
