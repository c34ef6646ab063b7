/*
 * Runs the console window from start to close inside a test harness and checks what the close
 * leaves behind: message states in the database, keys in the settings file, renders, the history
 * file and power-off calls. A test prepares the home folder, starts the console, closes it and
 * then reads the results back. There are two ways to close, and the difference matters:
 * ExitButtonClick counts as the operator's wish, FormClose does not.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "common/db/db_time.h"
#include "common/ini/ini_file.h"
#include "console/core/main_window.h"
#include "console/core/testing/core_harness.h"

namespace zeb {
namespace {

using testing::CoreHarness;
using testing::WriteDefaultTemplates;
using testing::WriteZebConf;
using ::testing::ElementsAre;

// Prepares a home whose start-up runs through without waiting: RunConf 0 avoids the configuration
// branch, AutoSession 1 the session dialog and ATT 1 the terms dialog. The templates must exist
// too, or the close would skip its render.
void ReadyHome(const DataHome& home) {
  WriteDefaultTemplates(home);
  WriteZebConf(home, {{"SETUP", "RunConf", "0"}, {"SETUP", "AutoSession", "1"}, {"SETUP", "ATT", "1"},
                      {"SETUP", "LastBackup", "07/03/2014"}, {"SETUP", "OperatorName", "DJ Kev"}});
}

// COUNT(*) yields one row even when nothing matches, so the result can be dereferenced without a
// test.
long long Count(Database& db, const std::string& state) {
  return db.query_one("SELECT COUNT(*) FROM Messages WHERE State = ?", state)->at(0).as_int();
}

// The rows differ in nothing but their state, so a later count by state shows just what the close
// moved.
void AddMessages(Database& db, const std::string& state, int n) {
  for (int i = 0; i < n; ++i)
    db.execute("INSERT INTO Messages (Number, Msg, State, TimeStamp) VALUES ('1-2', 'hi', ?, ?)", state,
               ToDbTime(VirtualEventLoop::default_wall_start()));
}

TEST(FormCloseTest, ReturnsTheStackEmptiesTheScreenListAndRunsInOrder) {
  CoreHarness h(ReadyHome);
  h.Start();
  Database& db = h.console.db();
  AddMessages(db, "Stack", 2);
  AddMessages(db, "Authorised", 3);
  AddMessages(db, "Auth", 1);
  // One active chat user is needed for the sum checked below: over an empty table SUM gives null,
  // not 0.
  db.execute("INSERT INTO Numbers (UserNumber, ActiveChatUser) VALUES ('9-9', 1)");
  // Each hook of close sees how far the database has got.
  std::vector<std::string> seen;
  // Reads the database at the moment the hook runs, which places each hook before or after the
  // closing statements.
  auto see = [&](const char* step) {
    seen.push_back(std::string(step) + " stack=" + std::to_string(Count(db, "Stack")));
  };
  h.hooks.On(LifecycleStep::kCommitPendingEdits, "t", [&] { see("commit"); });
  h.hooks.On(LifecycleStep::kStopTimers, "t", [&] { see("stop"); });
  h.hooks.On(LifecycleStep::kForgetWorkers, "t", [&] { see("forget"); });
  h.hooks.On(LifecycleStep::kFreeLists, "t", [&] { see("free"); });
  h.hooks.On(LifecycleStep::kCloseOutput, "t", [&] { see("close-output"); });
  // Start-up may have rendered already, so the close is measured against this count.
  const int renders_before = h.console.output.renders;

  h.window->ExitButtonClick();

  // The drop from 2 to 0 between "forget" and "free" pins the closing statements between those two
  // hooks.
  EXPECT_THAT(seen, ElementsAre("commit stack=2", "stop stack=2", "forget stack=2", "free stack=0",
                                "close-output stack=0"));
  // The one row already in Auth and the two from Stack make 3. Had the three Authorised rows gone
  // back to moderation as well, the count would be 6.
  EXPECT_EQ(Count(db, "Auth"), 3);
  EXPECT_EQ(Count(db, "Stack"), 0);
  EXPECT_EQ(Count(db, "Authorised"), 0);
  EXPECT_EQ(db.query_one("SELECT SUM(ActiveChatUser) FROM Numbers")->at(0).as_int(), 0);
  EXPECT_EQ(h.console.output.renders, renders_before + 1);
  EXPECT_FALSE(std::filesystem::exists(h.home().templates() / "venuenumber.txt"));
  IniFile zebconf(h.home().zebconf_ini());
  // The seeded name, not the default "DJ", must survive the rewrite of the settings.
  EXPECT_EQ(zebconf.read("SETUP", "OperatorName"), "DJ Kev");
  EXPECT_EQ(zebconf.read("STYLE", "MessageTemplate"), "800x600\\Blue Whirl\\6 MSG.htm");
  EXPECT_FALSE(h.window->system_timer().enabled());
  EXPECT_TRUE(h.closed);
  EXPECT_EQ(h.power_off.calls, 0);

  // A second close does nothing.
  h.closed = false;
  // Close returns on ctx_.closing before it reaches the closed callback, so the flag cleared above
  // stays false.
  h.window->FormClose();
  EXPECT_FALSE(h.closed);
}

TEST(FormCloseTest, MissingTemplateSkipsTheRenderAndTheTemplateKeys) {
  CoreHarness h([](const DataHome& home) {
    WriteZebConf(home, {{"SETUP", "RunConf", "0"}, {"SETUP", "AutoSession", "1"}, {"SETUP", "ATT", "1"}});
  });
  h.Start();
  h.window->FormClose();
  EXPECT_EQ(h.console.output.renders, 0);
  // Without templates templates_ok_ stays false, which holds back the template keys but not the
  // others. OperatorName is absent from the seeded file, so finding it proves that settings were
  // written.
  EXPECT_FALSE(IniFile(h.home().zebconf_ini()).has_key("STYLE", "MessageTemplate"));
  EXPECT_TRUE(IniFile(h.home().zebconf_ini()).has_key("SETUP", "OperatorName"));
}

TEST(FormCloseTest, FirstCloseOfAFreshHomeKeepsTheOperatorDefaults) {
  CoreHarness h;
  std::filesystem::remove(h.home().zebconf_ini());  // a fresh install has none
  h.Start();
  EXPECT_EQ(h.ctx().settings.setup.OperatorName, "DJ") << "operator posts of the first night are named too";
  h.window->FormClose();

  // A missing file is not an unreadable one: start-up runs on defaults, and the close must write
  // them out.
  const IniFile zebconf(h.home().zebconf_ini());
  const struct {
    const char* key;
    const char* stored;
  } kept[] = {{"OperatorName", "DJ"}, {"OperatorIcon", "dj.png"}, {"ChatIcon", "chat1.gif"}, {"ShowPicMsg", "1"}};
  for (const auto& k : kept) EXPECT_EQ(zebconf.read("SETUP", k.key), k.stored) << k.key;
}

TEST(FormCloseTest, InstallModePowersOffOnlyForTheOperatorsExit) {
  const struct {
    const char* close;
    bool install_mode;
    std::function<void(CoreHarness&)> run;
    int power_offs;
  } cases[] = {
      {"Exit", true, [](CoreHarness& h) { h.window->ExitButtonClick(); }, 1},
      {"Exit", false, [](CoreHarness& h) { h.window->ExitButtonClick(); }, 0},
      // What a SIGTERM or SIGINT runs (a service restart, a log-out).
      {"signal", true, [](CoreHarness& h) { h.window->FormClose(); }, 0},
  };
  // Each case needs its own harness, since a console closes only once.
  for (const auto& c : cases) {
    CoreHarness h(ReadyHome);
    // Set before Start, so that start-up already finds the option in the database.
    h.console.db().execute("UPDATE Setup SET InstallerMode = ?", c.install_mode);
    h.Start();
    c.run(h);
    EXPECT_TRUE(h.closed) << c.close;
    EXPECT_EQ(h.power_off.calls, c.power_offs) << c.close << " install mode " << c.install_mode;
  }
}

TEST(FormCloseTest, RefusedTermsCloseWithoutPowerOffInInstallMode) {
  CoreHarness h([](const DataHome& home) {
    WriteDefaultTemplates(home);
    WriteZebConf(home, {{"SETUP", "RunConf", "0"}, {"SETUP", "AutoSession", "1"}, {"SETUP", "ATT", "0"}});
  });
  h.console.db().execute("UPDATE Setup SET InstallerMode = 1");
  h.Start();
  // With ATT at 0 start-up waits in this dialog; without it the refusal below would test nothing.
  ASSERT_TRUE(h.window->terms_dialog().open());
  h.window->terms_dialog().Disagree();
  EXPECT_TRUE(h.closed);
  // Disagree ends in FormClose, which is not an operator's exit, so the PC stays on even in
  // install mode.
  EXPECT_EQ(h.power_off.calls, 0);
}

TEST(FormCloseTest, SavesTheHistoryOfMoreThanOneLine) {
  // One and two lines lie on either side of the close's size() > 1 test, so only the second run
  // leaves a file, named after the session stamp.
  for (int lines : {1, 2}) {
    CoreHarness h(ReadyHome);
    h.Start();
    for (int i = 0; i < lines; ++i) h.ctx().logs.WriteMessageLog("line " + std::to_string(i));
    h.window->FormClose();
    const auto file = h.home().messages_history() / (h.ctx().session.stamp + ".txt");
    EXPECT_EQ(std::filesystem::exists(file), lines > 1) << lines;
  }
}

TEST(FormCloseTest, CloseDuringStartUpStopsItAndWritesNoSettings) {
  CoreHarness h(ReadyHome);
  h.window->Start();
  h.window->FormClose();  // before any step ran
  // Gives leftover start-up steps their chance to run; the close has cleared the queue, so none
  // may.
  h.loop().run_pending();
  EXPECT_TRUE(h.closed);
  EXPECT_TRUE(h.ran.size() <= 5) << "close steps only";
  // A close after a full start writes this key. Here settings_loaded_ is still false, so the file
  // stays as seeded.
  EXPECT_FALSE(IniFile(h.home().zebconf_ini()).has_key("SETUP", "ShowPicMsg"));
  EXPECT_EQ(h.progress.lines().size(), 0u);
}

}  // namespace
}  // namespace zeb
