// CommitPendingEdits as the composition root wires it: every voting action,
// the screen-changing toolbar actions, opening the Photos panel and a
// panel's "X" save a riraZEZA tag or the reply box left in edit mode, so
// the tag answers again.
#include <gtest/gtest.h>

#include "common/ini/ini_file.h"
#include "console/app/console_subsystems.h"
#include "console/app/panel_close_routes.h"
#include "console/server/testing/server_harness.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

class PendingEditsWiringTest : public ::testing::Test {
 protected:
  PendingEditsWiringTest() : parts_(console_.ctx(), hooks_, progress_, CoreServices{}) {}

  // A new tag typed but not saved, and the reply box open.
  void LeaveEditorsOpen() {
    parts_.campaigns->tag_editor.Add();
    parts_.campaigns->tag_editor.Change({.castWORD = "Pizza", .Reply = "A free slice"});
    parts_.campaigns->replies.Edit();
  }
  bool EditorsOpen() { return parts_.campaigns->tag_editor.editing() || parts_.campaigns->replies.editing(); }

  testing::TestConsole console_;
  LifecycleHooks hooks_;
  StartupProgress progress_{console_.notifier()};
  ConsoleSubsystems parts_;
};

TEST_F(PendingEditsWiringTest, EveryActionThatDependsOnTheEditorsSavesThemFirst) {
  Voting& voting = parts_.voting->voting;
  const std::pair<const char*, std::function<void()>> actions[] = {
      {"Voting", [&] { voting.OpenPanel(); }},
      {"Show Voting", [&] { voting.ShowVoting(); }},
      {"Show Voting Results", [&] { voting.ShowVotingResults(); }},
      {"Reset Results", [&] { voting.ResetResults(); }},
      {"Reset All", [&] { voting.ResetAll(); }},
      {"Show Messages", [&] { parts_.output->templates.ShowMessages(); }},
      {"Photos and Slideshows", [&] { parts_.pictures->PanelOpened(); }},
      {"Show Video", [&] { parts_.video->ShowVideoButton(); }},
  };
  for (const auto& [caption, action] : actions) {
    LeaveEditorsOpen();
    try {
      action();
    } catch (const std::exception&) {
      // Refused (nothing set up to show): the edits are saved all the same.
    }
    EXPECT_FALSE(EditorsOpen()) << caption;
  }
  EXPECT_FALSE(parts_.campaigns->tags.ActiveTags().empty());  // saved tags answer
}

TEST_F(PendingEditsWiringTest, ThePanelsXSavesTheEditsAndTheSerialSettings) {
  WriteSetting(console_.ctx().zebconf, setting::RunConf, true);
  testing::ServerHarness harness({}, [&](Router& router) {
    RegisterPanelCloseRoutes(router, console_.ctx(), *parts_.serial_setup);
  });
  LeaveEditorsOpen();
  EXPECT_EQ(harness.client().post("/api/panels/commit-edits", nlohmann::json::object()).status, 200);
  EXPECT_FALSE(EditorsOpen());
  EXPECT_TRUE(ReadSetting(console_.ctx().zebconf, setting::RunConf));

  LeaveEditorsOpen();
  EXPECT_EQ(harness.client().post("/api/panels/leave", nlohmann::json::object()).status, 200);
  EXPECT_FALSE(EditorsOpen());
  EXPECT_FALSE(ReadSetting(console_.ctx().zebconf, setting::RunConf));  // "Save Settings" ran
}

}  // namespace
}  // namespace zeb
