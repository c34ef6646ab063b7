/*
 * Checks the unit's text, the install and remove sequences and the command runner. FakeSystemctl
 * takes the place of the real systemctl and the units go into temporary folders, so the user's own
 * units and session are not touched. Only the last test starts real programs.
 */
#include "console/core/autostart.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/db/testing/temp_folder.h"
#include "common/files/file_io.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// systemctl as a recording stand-in: each call's arguments, and the status
// it answers to each call in turn, the last one from then on (-1: not
// installed).
struct FakeSystemctl {
  // Must not be empty, since runner() indexes it; the default answers 0 to each call.
  std::vector<int> statuses{0};
  std::vector<std::string> calls;
  CommandRunner runner() {
    // Captures this, so the fake must outlive the runner made from it.
    return [this](const std::vector<std::string>& argv) {
      std::string call;
      for (const auto& arg : argv) call += (call.empty() ? "" : " ") + arg;
      calls.push_back(call);
      // calls already holds this call, so the index starts at 0: with {1, 0} the calls get 1, 0, 0
      // and so on.
      return statuses[std::min(calls.size(), statuses.size()) - 1];
    };
  }
};

std::string ExecStart(const std::string& unit) {
  // The 11 characters skipped are the newline and "ExecStart="; the search for the line's end
  // starts after that newline. The unit must contain the line.
  const auto at = unit.find("\nExecStart=");
  return unit.substr(at + 11, unit.find('\n', at + 1) - at - 11);
}

TEST(AutostartTest, TheUnitStartsThisConsoleWithTheSessionAndQuotesItsArguments) {
  const std::string unit = AutostartUnitText(
      {.program = "/usr/bin/zebconsole", .home = "/home/venue/Club \"Z\" 100%/zeb", .listen = "127.0.0.1:8765"});
  EXPECT_EQ(ExecStart(unit),
            R"("/usr/bin/zebconsole" "--home" "/home/venue/Club \"Z\" 100%%/zeb" "--listen" "127.0.0.1:8765")");
  for (const char* line : {"\nPartOf=graphical-session.target\n", "\nAfter=graphical-session.target\n",
                           "\nRestart=on-failure\n", "\nWantedBy=graphical-session.target\n"})
    EXPECT_NE(unit.find(line), std::string::npos) << line;
  // A "$" in the program's path has to be doubled, or systemd would put a variable's value there.
  EXPECT_EQ(ExecStart(AutostartUnitText({.program = "/opt/zeb $HOME/zebconsole"})), R"("/opt/zeb $$HOME/zebconsole")")
      << "no --home or --listen: the defaults, read at each start";
}

TEST(AutostartTest, InstallWritesTheUnitAndSaysWhetherSystemdEnabledIt) {
  const std::vector<std::string> reload_and_enable = {"systemctl --user daemon-reload",
                                                       "systemctl --user enable zebconsole.service"};
  struct Case {
    // With {1} the reload's status is repeated for enable, so both fail; with {-1} the run ends
    // after the first call.
    std::vector<int> systemctl;
    bool done;
    std::vector<std::string> calls;
    std::string says;
  } cases[] = {
      {{0}, true, reload_and_enable, "Enabled"},
      // No user manager runs (no session bus): the link is still made.
      {{1, 0}, true, reload_and_enable, "Enabled"},
      {{1}, false, reload_and_enable, "could not enable"},
      {{-1}, false, {"systemctl --user daemon-reload"}, "systemctl is not available here"},
  };
  for (const Case& c : cases) {
    testing::TempFolder folder;
    FakeSystemctl systemctl{.statuses = c.systemctl};
    const fs::path units = folder.path() / "systemd" / "user";
    const auto report = InstallAutostart({.program = "/usr/bin/zebconsole"}, units, systemctl.runner());
    EXPECT_EQ(report.done, c.done) << c.says;
    EXPECT_EQ(systemctl.calls, c.calls);
    // One line for the written file and one for the outcome, in each of the cases.
    ASSERT_EQ(report.lines.size(), 2u);
    EXPECT_EQ(report.lines[0], "Wrote " + (units / "zebconsole.service").string());
    EXPECT_NE(report.lines[1].find(c.says), std::string::npos) << report.lines[1];
    EXPECT_EQ(ReadFileIfExists(units / "zebconsole.service"), AutostartUnitText({.program = "/usr/bin/zebconsole"}))
        << "the unit stays written either way";
  }
}

TEST(AutostartTest, AFolderThatCannotBeMadeIsReportedAndNothingRuns) {
  testing::TempFolder folder;
  // create_directories cannot pass through a regular file, so it throws before the unit is written
  // or systemctl is called.
  ReplaceFileAtomically(folder.path() / "systemd", "a file where the folder belongs");
  FakeSystemctl systemctl;
  const auto report = InstallAutostart({.program = "/usr/bin/zebconsole"}, folder.path() / "systemd" / "user",
                                       systemctl.runner());
  EXPECT_FALSE(report.done);
  EXPECT_TRUE(systemctl.calls.empty());
  ASSERT_EQ(report.lines.size(), 1u);
  EXPECT_EQ(report.lines[0].rfind("The autostart unit could not be written: ", 0), 0u) << report.lines[0];
}

TEST(AutostartTest, RemoveDisablesAndDeletesTheUnit) {
  testing::TempFolder folder;
  FakeSystemctl systemctl;
  ASSERT_TRUE(InstallAutostart({.program = "/usr/bin/zebconsole"}, folder.path(), systemctl.runner()).done);
  // Drops the calls made by the installation, so that the comparison below sees only those of the
  // removal.
  systemctl.calls.clear();

  const auto removed = RemoveAutostart(folder.path(), systemctl.runner());
  EXPECT_TRUE(removed.done);
  EXPECT_FALSE(fs::exists(folder.path() / "zebconsole.service"));
  EXPECT_EQ(systemctl.calls,
            (std::vector<std::string>{"systemctl --user disable zebconsole.service", "systemctl --user daemon-reload"}));

  // The file is gone now, so this takes the early return, which counts as done.
  const auto again = RemoveAutostart(folder.path(), systemctl.runner());
  EXPECT_TRUE(again.done);
  EXPECT_NE(again.lines.at(0).find("nothing to remove"), std::string::npos);
}

TEST(AutostartTest, RunCommandTellsAMissingProgramFromItsExitStatus) {
  // The first two statuses come from programs that ran; only the one that cannot be found gives
  // -1.
  EXPECT_EQ(RunCommandAndWait({"true"}), 0);
  EXPECT_EQ(RunCommandAndWait({"false"}), 1);
  EXPECT_EQ(RunCommandAndWait({"zeb-no-such-program-anywhere"}), -1);
}

}  // namespace
}  // namespace zeb
