/*
 * Tests SessionDialog against a real sessions.ini in the test console's home, with the console's
 * virtual clock. Each test opens the dialog, acts as the operator would, and then checks the
 * session name, the list, the file and whether the dialog closed.
 */
#include "console/core/session_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "common/ini/ini_file.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

using ::testing::ElementsAre;

// sessions() opens the same file as the dialog, so a test can fill it beforehand and inspect it
// afterwards. console_ is declared before dialog_ because the dialog keeps a reference to its
// context.
class SessionDialogTest : public ::testing::Test {
 protected:
  IniFile sessions() { return IniFile(console_.home().sessions_ini()); }

  testing::TestConsole console_;
  SessionDialog dialog_{console_.ctx()};
};

TEST_F(SessionDialogTest, SetWithANewNameAddsItAndCloses) {
  sessions().write("sessions", "zumba", "Thu 06 Mar - 08:00:00 pm");
  int closed = 0;
  dialog_.Open([&] { ++closed; });
  EXPECT_THAT(dialog_.choices(), ElementsAre("Default", "zumba"));

  dialog_.Set("  Quiz Night ", "zumba");  // the edit line wins over the list

  EXPECT_EQ(console_.ctx().session.name, "Quiz Night");
  // The name is stored without its outer blanks, and the value is the virtual time of the call.
  EXPECT_EQ(sessions().read("sessions", "Quiz Night"), "Fri 07 Mar - 09:05:00 pm");
  EXPECT_FALSE(dialog_.open());
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(console_.notifier().Saw("session"));
}

TEST_F(SessionDialogTest, SetWithAnEmptyEditLineTakesTheListChoice) {
  dialog_.Open();
  dialog_.Set("", "Default");
  EXPECT_EQ(console_.ctx().session.name, "Default");
  EXPECT_FALSE(sessions().exists()) << "nothing added";
}

TEST_F(SessionDialogTest, BadInputIsRefusedAndChangesNothing) {
  dialog_.Open();
  console_.ctx().session.name = "Friday";
  // The cases in turn: nothing given, a blank edit line that falls through to an unknown choice,
  // and two typed names that cannot be INI keys.
  for (auto [typed, choice] : {std::pair{"", ""}, std::pair{" ", "no such session"}, std::pair{"a=b", ""},
                               std::pair{"[x", ""}}) {
    EXPECT_THROW(dialog_.Set(typed, choice), SessionDialogError) << typed << "|" << choice;
  }
  EXPECT_EQ(console_.ctx().session.name, "Friday");
  EXPECT_TRUE(dialog_.open());
  EXPECT_FALSE(sessions().exists());
}

TEST_F(SessionDialogTest, RemoveDeletesTheNameAndRefills) {
  // Written in the order b, a, so that the list below proves the sorting.
  sessions().write("sessions", "b", "x");
  sessions().write("sessions", "a", "x");
  dialog_.Open();
  EXPECT_THAT(dialog_.choices(), ElementsAre("Default", "a", "b"));
  dialog_.Remove("b");
  EXPECT_THAT(dialog_.choices(), ElementsAre("Default", "a"));
  dialog_.Remove("a");
  // The last name goes from the list too.
  EXPECT_THAT(dialog_.choices(), ElementsAre("Default"));
  EXPECT_FALSE(sessions().has_key("sessions", "a"));
  EXPECT_TRUE(dialog_.open()) << "Remove keeps the dialog open";
}

// A folder where "sessions.ini" belongs: a new name is still tonight's
// session, and the operator is told it will not be offered again.
TEST_F(SessionDialogTest, ANewNameThatCannotBeKeptIsUsedForTheNightWithAWarning) {
  std::filesystem::create_directories(console_.home().sessions_ini());
  dialog_.Open();
  // Open may already have left a message about the same folder, so only what Set adds is counted.
  const auto warnings_before = console_.ctx().ui.pending_messages().size();
  dialog_.Set("Quiz Night", "");
  EXPECT_EQ(console_.ctx().session.name, "Quiz Night");
  EXPECT_FALSE(dialog_.open());
  const auto& messages = console_.ctx().ui.pending_messages();
  ASSERT_EQ(messages.size(), warnings_before + 1);
  // rfind with position 0 can match only at the start, which makes this a prefix check; the reason
  // after the prefix may vary.
  EXPECT_EQ(messages.back().text.rfind(kSessionNotKept, 0), 0u) << messages.back().text;
  EXPECT_EQ(messages.back().kind, "warning");
  EXPECT_THAT(console_.ErrorLogLines().back(), ::testing::HasSubstr("SessionDialog - "));
}

TEST_F(SessionDialogTest, ClosingWithoutSetKeepsTheName) {
  console_.ctx().session.name = "Friday";
  int closed = 0;
  dialog_.Open([&] { ++closed; });
  dialog_.Close();
  // The second Close finds the dialog closed and returns at once, so the callback count stays at
  // 1.
  dialog_.Close();
  EXPECT_EQ(console_.ctx().session.name, "Friday");
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace zeb
