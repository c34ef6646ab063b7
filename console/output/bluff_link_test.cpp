/*
 * Runs the player link against a shell script standing in for the show player, and against
 * protocol lines fed in by hand. The script finds its log file through an environment variable,
 * and the tests read that log back to compare the exact JSON lines and their order. What the
 * player reports arrives through the console's loop, so a test that starts the script has to run
 * the loop until the expected state appears.
 */
#include "console/output/bluff_link.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/files/file_io.h"
#include "console/output/output_driver.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::TestConsole;
using ::testing::ElementsAre;

// Built from the source path the compiler recorded, so the source tree must be at that path when
// the test runs.
const fs::path kPlayer = fs::path(__FILE__).parent_path() / "testing" / "bluff_test_player.sh";

// A log that does not exist reads as no lines, so a silent player shows up as a failed comparison.
std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFileIfExists(file).value_or(""));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class BluffLinkTest : public ::testing::Test {
 protected:
  BluffLinkTest() : ctx_(console_.ctx()), link_(ctx_) {
    log_ = console_.home().root() / "player.log";
    // Set before any test calls Start(), since a child process can only inherit what is set when
    // it launches. The final 1 overwrites the value left by the previous test.
    setenv("BLUFF_TEST_LOG", log_.c_str(), 1);
  }
  std::string LastMessage() {
    return ctx_.ui.pending_messages().empty() ? "" : ctx_.ui.pending_messages().back().text;
  }
  std::string Templates() { return console_.home().templates().generic_string(); }

  // Order matters: ctx_ refers into console_ and link_ is built on ctx_. Destruction runs the
  // other way, so the link goes while the console still exists.
  TestConsole console_;
  ConsoleContext& ctx_;
  fs::path log_;
  BluffLink link_;
};

TEST_F(BluffLinkTest, PlayerReportsItsHandleAfterTheStartParameters) {
  ASSERT_TRUE(link_.Start(kPlayer.string()));
  ASSERT_TRUE(console_.loop().run_until([&] { return link_.BluffTitlerHandle() == 4242; }));
  EXPECT_EQ(ctx_.ui.title(), "Bluff Titler start received");
  // The JSON library sorts object keys, hence command, show, window. The 1 is kBluffPanelId.
  EXPECT_THAT(Lines(log_), ElementsAre(R"({"command":"start","show":")" + Templates() + R"(/zeb.bt","window":1})"));
}

TEST_F(BluffLinkTest, ShowTemplateIsHandedOverAndItsEndReachesTheSlideshow) {
  std::ofstream(console_.home().templates() / "title.bt") << "show <#zebnumber>";
  OutputDriver driver(ctx_);
  driver.set_bluff(&link_);
  driver.SetCurrentTemplate("title.bt");
  int shows_ended = 0;
  link_.set_on_show_ended([&] { ++shows_ended; });
  ASSERT_TRUE(link_.Start(kPlayer.string()));
  // running() already holds once the program starts, but hand-overs also need the reported handle.
  ASSERT_TRUE(console_.loop().run_until([&] { return link_.BluffTitlerHandle() > 0; }));

  driver.UpdateHTML();
  ASSERT_TRUE(console_.loop().run_until([&] { return shows_ended == 1; }));

  const std::string stop = R"({"command":"BluffTitlerStop","lparam":0,"wparam":0})";
  // Six lines: the start parameters, four from LoadIntoBluffTitler, and the start message sent
  // after the panel switch.
  EXPECT_THAT(Lines(log_),
              ElementsAre(::testing::StartsWith(R"({"command":"start")"), stop,
                          R"({"command":"copydata","id":10000,"text":")" + Templates() + R"(/blank.bt"})", stop,
                          R"({"command":"copydata","id":10000,"text":")" + Templates() + R"(/outputbluff.bt"})",
                          R"({"command":"BluffTitlerStart","lparam":0,"wparam":0})"));
  EXPECT_EQ(ReadFileIfExists(console_.home().templates() / "outputbluff.bt"), "show 00000000000\r\n");
  EXPECT_TRUE(driver.page_state().bluff_panel);
}

TEST_F(BluffLinkTest, EveryHandOverWithoutAHandleSaysSo) {
  link_.LoadIntoBluffTitler("/x/show.bt");
  // Loading makes four sends, but only the two file hand-overs complain without a handle; the two
  // stop messages stay silent. Hence two messages.
  ASSERT_EQ(ctx_.ui.pending_messages().size(), 2u);
  EXPECT_EQ(LastMessage(), "Bluff Titler could not be loaded - Zero handle returned");
  EXPECT_TRUE(link_.sent().empty());
}

TEST_F(BluffLinkTest, PlayerThatCannotRunIsReported) {
  for (const std::string& program : {std::string(), (console_.home().root() / "no-such-player").string()}) {
    EXPECT_FALSE(link_.Start(program));
    EXPECT_EQ(LastMessage(), "Error while trying to open Bluff Player");
    EXPECT_FALSE(link_.running());
  }
}

TEST_F(BluffLinkTest, PlayerLines) {
  link_.OnPlayerLine(R"({"message":"BluffTitlerStart","wparam":77})");
  EXPECT_EQ(link_.BluffTitlerHandle(), 77);
  link_.OnPlayerLine(R"({"message":"BluffTitlerStop"})");  // no slideshow: ignored
  link_.OnPlayerLine("not json");
  link_.OnPlayerLine(R"({"message":"BluffTitlerStart","wparam":"x"})");
  // A handle that is not a number puts 77 back to 0 instead of keeping it.
  EXPECT_EQ(link_.BluffTitlerHandle(), 0);
  EXPECT_EQ(console_.ErrorLogLines().size(), 1u);
}

}  // namespace
}  // namespace zeb
