/*
 * Checks how a kiosk command becomes an argument list and how a browser process is started and
 * ended. Most tests hand a command line, an address and a KioskPlace to KioskArguments and compare
 * the resulting vector, so they need neither a browser nor a monitor. The console test first
 * passes a monitor through ConsoleWindowPlace and uses the resulting rectangle as the place. The
 * last test starts a real child process, a small shell script, and follows it by its pid through
 * Show and Close.
 */
#include "console/core/kiosk_output.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "common/db/testing/temp_folder.h"
#include "common/files/file_io.h"

namespace zeb {
namespace {

using ::testing::ElementsAre;

TEST(KioskOutputTest, TheAddressGoesWhereTheCommandSaysOrAtTheEnd) {
  const std::string url = "http://127.0.0.1:8765/output";
  EXPECT_THAT(KioskArguments("chromium --kiosk --app={url}", url),
              ElementsAre("chromium", "--kiosk", "--app=http://127.0.0.1:8765/output"));
  // Leading, trailing and repeated blanks make no empty arguments, and without {url} the address
  // becomes an argument of its own.
  EXPECT_THAT(KioskArguments("  firefox   --kiosk ", url), ElementsAre("firefox", "--kiosk", url));
  // Nothing to run gives no arguments at all: the address must not be appended here, or it would
  // stand as the program's name.
  EXPECT_TRUE(KioskArguments("", url).empty());
}

TEST(KioskOutputTest, TheOutputMonitorFillsItsPlaceholders) {
  const std::string url = "http://127.0.0.1:8765/output";
  const std::string command = "browser --kiosk --window-position={x},{y} --window-size={width},{height} {url}";
  struct Case {
    const char* what;
    std::optional<Monitor> monitor;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"the primary", Monitor{"DP-1", 0, 0, 1920, 1080},
       {"browser", "--kiosk", "--window-position=0,0", "--window-size=1920,1080", url}},
      {"a monitor right of it", Monitor{"HDMI-1", 1920, 0, 1280, 1024},
       {"browser", "--kiosk", "--window-position=1920,0", "--window-size=1280,1024", url}},
      {"one above, at a negative place", Monitor{"DP-2", -200, -1080, 800, 600},
       {"browser", "--kiosk", "--window-position=-200,-1080", "--window-size=800,600", url}},
      // Not known: the arguments naming it are left out, the rest stays.
      {"no monitor known", std::nullopt, {"browser", "--kiosk", url}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KioskArguments(command, url, {.monitor = c.monitor}), c.expected) << c.what;
  }
}

TEST(KioskOutputTest, TheShippedCommandRunsChromiumInItsOwnProfile) {
  const std::string url = "http://127.0.0.1:8765/output";
  // The blank in the home shows that the command is split before the placeholders are filled: the
  // profile path below has to stay one argument.
  const KioskPlace place{.monitor = Monitor{"HDMI-1", 1920, 0, 1280, 720}, .home = "/srv/zeb home"};
  const auto args = KioskArguments("default", url, place);
  ASSERT_FALSE(args.empty());
  EXPECT_EQ(args.front(), "chromium");
  EXPECT_EQ(args.back(), url);
  EXPECT_THAT(args, ::testing::IsSupersetOf({"--user-data-dir=/srv/zeb home/Data/kiosk-browser", "--kiosk",
                                             "--window-position=1920,0", "--window-size=1280,720",
                                             "--autoplay-policy=no-user-gesture-required",
                                             "--disable-background-networking"}));
  EXPECT_THAT(args, ::testing::Not(::testing::Contains("--no-sandbox")));

  KioskPlace root = place;
  root.as_root = true;
  root.monitor.reset();
  const auto as_root = KioskArguments("default", url, root);
  EXPECT_THAT(as_root, ::testing::Contains("--no-sandbox"));
  // With no monitor, the position and size arguments must be gone entirely; a brace left over
  // would reach the browser as literal text.
  for (const std::string& arg : as_root) EXPECT_EQ(arg.find('{'), std::string::npos) << arg;
}

// The console page on the console monitor: the window of start-up, centred.
TEST(KioskOutputTest, TheConsoleWindowIsCentredOnTheConsoleMonitor) {
  // For the first case x is (1920 - 1018) / 2 = 451 and y is 1080 / 2 - 706 / 2 - 15 = 172; the
  // other monitors add their own origin, as in 1920 + 131 = 2051. On the 800 by 600 one the same
  // sum gives y = -15, so the expected 0 also checks that the window stays below the monitor's
  // top.
  const struct {
    Monitor monitor;
    Monitor window;
  } cases[] = {
      {{"DP-1", 0, 0, 1920, 1080}, {"DP-1", 451, 172, 1018, 706}},
      {{"HDMI-1", 1920, 0, 1280, 1024}, {"HDMI-1", 2051, 144, 1018, 706}},
      {{"DP-2", 0, 1080, 1920, 1080}, {"DP-2", 451, 1252, 1018, 706}},
      // A monitor smaller than the window: it fills the monitor.
      {{"LVDS", 0, 0, 800, 600}, {"LVDS", 0, 0, 800, 600}},
  };
  for (const auto& c : cases) {
    const Monitor w = ConsoleWindowPlace(c.monitor);
    EXPECT_EQ(std::tie(w.x, w.y, w.width, w.height), std::tie(c.window.x, c.window.y, c.window.width, c.window.height))
        << c.monitor.name;
  }

  const std::string url = "http://127.0.0.1:8765/";
  // The monitor field carries the window's rectangle here, so {width} and {height} give 1018 and
  // 706, not the monitor's size.
  const KioskPlace place{.monitor = ConsoleWindowPlace({"DP-1", 0, 0, 1920, 1080}), .home = "/srv/zeb"};
  const auto args = KioskArguments("default", url, place, kDefaultConsoleCommand);
  ASSERT_FALSE(args.empty());
  EXPECT_EQ(args.front(), "chromium");
  // The vector type is spelled out because the list mixes literals with a std::string, from which
  // no element type could be deduced.
  EXPECT_THAT(args, ::testing::IsSupersetOf(std::vector<std::string>{
                        "--user-data-dir=/srv/zeb/Data/console-browser", "--app=" + url, "--window-position=451,172",
                        "--window-size=1018,706"}));
  EXPECT_THAT(args, ::testing::Not(::testing::Contains("--kiosk")));

  // A command of one's own opens the console page only when it can be placed.
  EXPECT_TRUE(KioskCommandPlacesWindow("default"));
  EXPECT_TRUE(KioskCommandPlacesWindow("browser --kiosk --window-position={x},{y} {url}"));
  // Fixed numbers do not count as placing: only a placeholder can follow the console monitor.
  EXPECT_FALSE(KioskCommandPlacesWindow("chromium --kiosk --window-position=1920,0 {url}"));
  EXPECT_FALSE(KioskCommandPlacesWindow(""));
  EXPECT_THAT(KioskArguments("browser --profile={home}/{page} {url}", url, {.home = "/h", .page = "console"}),
              ElementsAre("browser", "--profile=/h/console", url));
}

TEST(KioskOutputTest, StartsTheBrowserOnceAndEndsItAtClose) {
  testing::TempFolder folder;
  const auto script = folder.path() / "browser";
  // With exec, sleep takes over the shell's process, so the pid stays the one that was started.
  ReplaceFileAtomically(script, "#!/bin/sh\nexec sleep 30\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);

  KioskOutput kiosk;
  kiosk.Show(script.string() + " --kiosk {url}", "http://127.0.0.1:1/output");
  ASSERT_TRUE(kiosk.running());
  const int pid = kiosk.pid();
  kiosk.Show(script.string() + " --kiosk {url}", "http://127.0.0.1:1/output");
  EXPECT_EQ(kiosk.pid(), pid) << "one browser at a time";
  // Signal 0 delivers nothing and only asks whether the process exists.
  EXPECT_EQ(::kill(pid, 0), 0);

  kiosk.Close();
  EXPECT_FALSE(kiosk.running());
  // A child that has ended but was not waited for still answers signal 0, so -1 proves the wait as
  // well.
  EXPECT_EQ(::kill(pid, 0), -1) << "ended and reaped";
}

}  // namespace
}  // namespace zeb
