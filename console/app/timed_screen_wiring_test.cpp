// Timed screens inside the console as the composition root wires it: a vote
// screen, a quick image, the celebration screen or a picture asked for in
// the start-up pause, before the first output tick, reaches the output page
// at once instead of after its display time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/db/testing/temp_folder.h"
#include "common/files/file_io.h"
#include "console/app/console_subsystems.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::PutFile;

// Each kind of template has a folder of its own, so the place where output.zeb appears tells which
// template was current. The full-screen file lies at the top, yet its page lands in the folder of
// the current message template.
void TimedScreenHome(const DataHome& home) {
  PutFile(home.templates() / "messages" / "message.html", "<p>message screen</p>");
  PutFile(home.templates() / "votes" / "vote.html", "<p>vote screen <#thequestion></p>");
  PutFile(home.templates() / "photos" / "photo.html", "<p>picture screen</p>");
  PutFile(home.templates() / "FullScreenFlash.zeb", "<p>full screen</p>");
  // The section names are what the cases pass to SetVote and ChooseTemplate; the file values use
  // backslashes, as the MessageTemplate setting does.
  PutFile(home.templates_ini(),
          "[Ballot]\r\nfile=votes\\vote.html\r\ntype=votes\r\n"
          "[Photo]\r\nfile=photos\\photo.html\r\ntype=photos\r\n");
  PutFile(home.picture_messages() / "a.jpg", "\xFF\xD8\xFF\xE0");
}

std::string Page(const fs::path& file) { return ReadFileIfExists(file).value_or(""); }

// What the output pages were told last.
nlohmann::json LastRenderNotice(const RecordingNotifier& notifier) {
  // Searches from the newest notice back, since other kinds of notice may have followed the last
  // render.
  for (auto it = notifier.notices.rbegin(); it != notifier.notices.rend(); ++it)
    if (it->first == "render") return it->second;
  return nlohmann::json::object();
}

struct TimedScreenCase {
  const char* name;
  // Asks for the screen and must not advance the loop, or the test could no longer tell "at once"
  // from "at the next tick".
  std::function<void(ConsoleSubsystems&, const DataHome&)> ask;
  const char* page_folder;  // where the page lands: beside the template current while it renders
  // Text that must be in the page; for the vote it includes the filled-in question, which proves
  // that the tags were replaced.
  const char* shows;
};
// GoogleTest finds this by its name and signature and uses it to print the parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const TimedScreenCase& c, std::ostream* out) { *out << c.name; }

class TimedScreenWiringTest : public ::testing::TestWithParam<TimedScreenCase> {};

// Starts the rotation, stops inside the start-up pause, asks for the screen and checks page and
// notice without moving the clock. Then it steps to either side of the end of the display time.
TEST_P(TimedScreenWiringTest, ATimedScreenAskedForBeforeTheFirstOutputTickIsShownAtOnce) {
  const TimedScreenCase& c = GetParam();
  testing::TestConsole console(TimedScreenHome);
  console.settings().style.MessageTemplate = "messages\\message.html";
  // Hooks and progress are declared before the subsystems that receive them, so they are also
  // destroyed after them.
  LifecycleHooks hooks;
  StartupProgress progress(console.notifier());
  ConsoleSubsystems parts(console.ctx(), hooks, progress, CoreServices{});
  OutputDriver& driver = parts.output->driver;
  // The quick image and the celebration render beside the current template, which is why their
  // cases expect the "messages" folder.
  driver.SetCurrentTemplate(console.settings().style.MessageTemplate);
  DisplayRotation& rotation = parts.moderation->rotation;
  rotation.Start();
  console.loop().advance(Millis(3000));  // the start-up pause has enabled the toolbar
  // Guards the premise: were the panel already shown, the checks after the request would prove
  // nothing.
  ASSERT_FALSE(driver.page_state().html_panel_shown);

  c.ask(parts, console.home());

  ASSERT_TRUE(driver.page_state().html_panel_shown);
  const nlohmann::json published = LastRenderNotice(console.notifier());
  EXPECT_EQ(published["shown"], true);
  ASSERT_TRUE(published["url"].is_string());
  // The leading slash makes the folder match as a whole path segment.
  EXPECT_NE(published["url"].get<std::string>().find(std::string("/") + c.page_folder + "/output.zeb"),
            std::string::npos);
  const fs::path page = console.home().templates() / c.page_folder / "output.zeb";
  EXPECT_NE(Page(page).find(c.shows), std::string::npos) << Page(page);

  // The screen stays for its display time, then the message screen returns.
  console.loop().advance(rotation.QuickDisplayTime() - Millis(1));
  // One millisecond before the end the timed screen must still be there.
  EXPECT_NE(Page(page).find(c.shows), std::string::npos);
  // This last millisecond completes the display time and brings the message screen back.
  console.loop().advance(Millis(1));
  // For the quick image and the celebration this is the same file that held the full screen a
  // moment ago, so it must have been rendered again.
  EXPECT_NE(Page(console.home().templates() / "messages" / "output.zeb").find("message screen"),
            std::string::npos);
  EXPECT_TRUE(driver.page_state().html_panel_shown);
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits. An ASSERT inside a lambda leaves only that lambda; the test body then goes on to its own
// checks.
INSTANTIATE_TEST_SUITE_P(
    EveryTimedScreen, TimedScreenWiringTest,
    ::testing::Values(
        TimedScreenCase{"VoteResults",
                        [](ConsoleSubsystems& parts, const DataHome&) {
                          // The question is saved before the vote is chosen and shown, so that the
                          // page can carry "Which song?" in place of its tag.
                          Voting& voting = parts.voting->voting;
                          VoteSetupRow row{.question = "Which song?"};
                          row.answers[0] = "One";
                          row.answers[1] = "Two";
                          voting.SaveSetup(row);
                          voting.SetVote("Ballot");
                          voting.ShowVotingResults();
                        },
                        "votes", "vote screen Which song?"},
        TimedScreenCase{"QuickImage",
                        [](ConsoleSubsystems& parts, const DataHome&) {
                          ASSERT_TRUE(parts.output->quick_images.ShowQuickImg(2).ok);
                        },
                        "messages", "full screen"},
        TimedScreenCase{"Celebration",
                        [](ConsoleSubsystems& parts, const DataHome&) {
                          ASSERT_TRUE(parts.output->quick_images.ShowCelebration({.message = "Sam is 30"}).ok);
                        },
                        "messages", "full screen"},
        TimedScreenCase{"Picture",
                        [](ConsoleSubsystems& parts, const DataHome& home) {
                          // Template and picture are chosen first and the display time set before
                          // DisplayImage, which is the call that puts the screen up.
                          PhotoDisplay& display = parts.pictures->display;
                          ASSERT_EQ(display.ChooseTemplate("Photo"), std::nullopt);
                          display.PreviewPicture((home.picture_messages() / "a.jpg").string());
                          // As long as the quick screens' display time, so one advance fits all.
                          display.set_display_time(4);  // "30"
                          ASSERT_EQ(display.DisplayImage(""), std::nullopt);
                        },
                        "photos", "picture screen"}),
    [](const ::testing::TestParamInfo<TimedScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeb
