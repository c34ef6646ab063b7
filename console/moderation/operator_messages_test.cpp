/*
 * Exercises the operator's posts, name and icon, the request lists and the quick messages through
 * an installed Moderation, with fakes for the message store and the user directory. The fixture
 * puts both fakes into the context, then builds and installs Moderation, so each fixture test
 * starts with its own set. Results are read back from the fake store, the lists, the count
 * captions and the ini files. Captions are worked out in a task posted to the loop, so a test runs
 * the loop before reading one.
 */
#include "console/moderation/operator_messages.h"

#include <gtest/gtest.h>

#include "common/text/date_format.h"
#include "console/intake/dispatch_table.h"
#include "console/moderation/moderation.h"
#include "console/moderation/request_dispatch.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

struct RecordingStore final : MessageSink {
  // Keeps sender, text and time text in this order; the tests read them as [0], [1] and [2].
  void AddMsg(const std::string& sender, const std::string& text, const std::string& time_text) override {
    added.push_back({sender, text, time_text});
  }
  std::vector<std::array<std::string, 3>> added;
};

struct FixedNames final : UserDirectory {
  // The number is ignored, so an entry made by dispatch in these tests starts with "From: Bob - ".
  std::string Get_UserName(const std::string&) override { return "Bob"; }
  std::string Get_Gender(const std::string&) override { return ""; }
};

class OperatorMessagesTest : public ::testing::Test {
 protected:
  // The context gets both pointers before Moderation is built from it. moderation_ is declared
  // last and so destroyed first, while the context and the fakes still exist.
  OperatorMessagesTest() {
    tc_.ctx().with.messages = &store_;
    tc_.ctx().with.users = &names_;
    moderation_ = std::make_unique<Moderation>(tc_.ctx());
    moderation_->Install();
  }
  RequestLists& lists() { return moderation_->requests; }
  // Takes the time from the loop's clock, so an expected stamp matches only while that clock still
  // shows the second in which the item was added.
  std::string Clock(const char* format) { return FormatDateTime(format, tc_.loop().wall_now()); }

  testing::TestConsole tc_;
  RecordingStore store_;
  FixedNames names_;
  std::unique_ptr<Moderation> moderation_;
};

TEST_F(OperatorMessagesTest, PostMessageGoesToTheMessageStoreAsTheOperator) {
  OperatorMessages& ops = moderation_->operator_messages;
  EXPECT_EQ(ops.PostMessage("", false), OperatorMessages::Posted::kNothing);
  EXPECT_EQ(ops.PostMessage(" \r\n", false), OperatorMessages::Posted::kNothing);
  EXPECT_TRUE(store_.added.empty());

  EXPECT_EQ(ops.PostMessage("Last orders at the bar", false), OperatorMessages::Posted::kToScreen);
  ASSERT_EQ(store_.added.size(), 1u);
  EXPECT_EQ(store_.added[0][0], "DJ");
  EXPECT_EQ(store_.added[0][1], "Last orders at the bar");
  EXPECT_EQ(store_.added[0][2], Clock("dd/mm/yyyy hh:nn:ss"));
}

TEST_F(OperatorMessagesTest, ReminderGoesToTheRequestListOnly) {
  EXPECT_EQ(moderation_->operator_messages.PostMessage("Play the birthday song", true),
            OperatorMessages::Posted::kReminder);
  EXPECT_TRUE(store_.added.empty());
  ASSERT_EQ(lists().size(RequestListKind::kRequest), 1u);
  EXPECT_EQ(lists().items(RequestListKind::kRequest)[0].text,
            "Operator Reminder: Play the birthday song - " + Clock("hh:nn:ss"));
  // Adding the reminder only posts the refresh; until the loop runs it, view() still holds the old
  // caption.
  tc_.loop().run_pending();
  EXPECT_EQ(moderation_->counts.view().request_caption, " Requests (1) ");
}

TEST_F(OperatorMessagesTest, OperatorNameHoldingUserIsRefusedAndEmptied) {
  OperatorMessages& ops = moderation_->operator_messages;
  for (const char* refused : {"SuperUser", "USER", "user"}) {
    // A good name is set in each round, so the empty name seen below comes from this refusal and
    // not from the round before.
    ASSERT_TRUE(ops.SetOperatorName("DJ Mike"));
    EXPECT_FALSE(ops.SetOperatorName(refused)) << refused;
    EXPECT_EQ(ops.operator_name(), "") << refused;
    // The default "?" tells a key stored as empty from a key that is missing.
    EXPECT_EQ(tc_.ctx().zebconf.read_string("SETUP", "OperatorName", "?"), "") << refused;
  }
  EXPECT_TRUE(ops.SetOperatorName("DJ Mike"));
  EXPECT_EQ(tc_.ctx().zebconf.read_string("SETUP", "OperatorName", "?"), "DJ Mike");
  EXPECT_EQ(tc_.ctx().settings.setup.OperatorName, "DJ Mike");
}

TEST_F(OperatorMessagesTest, OperatorIconIsOneOfTheFour) {
  OperatorMessages& ops = moderation_->operator_messages;
  EXPECT_TRUE(ops.SetOperatorIcon("smiley.png"));
  EXPECT_EQ(tc_.ctx().zebconf.read_string("SETUP", "OperatorIcon", "?"), "smiley.png");
  // Only the exact names in kOperatorIcons pass, so a path is refused and the icon set before
  // stays.
  EXPECT_FALSE(ops.SetOperatorIcon("../../evil.png"));
  EXPECT_EQ(ops.operator_icon(), "smiley.png");
}

TEST_F(OperatorMessagesTest, SameBirthdayTextIsListedOnceEvenAfterItsDeletion) {
  DispatchTable table;
  moderation_->RegisterDispatch(table);
  IncomingMessage birthday;
  birthday.stored_number = "1-2";
  birthday.text = "Birthday Tom is 30 today";

  table.Dispatch(MessageKind::kBirthday, birthday);
  table.Dispatch(MessageKind::kBirthday, birthday);
  ASSERT_EQ(lists().size(RequestListKind::kBirthday), 1u);
  // RequestEntry cuts the 8 characters of "Birthday" but keeps the blank after them, hence two
  // blanks after the dash. The closing time is added by the list.
  EXPECT_EQ(lists().items(RequestListKind::kBirthday)[0].text,
            "From: Bob -  Tom is 30 today - " + Clock("hh:nn:ss"));
  // Two dispatches but one count: the repeated text does not raise the session counter either.
  EXPECT_EQ(tc_.ctx().counters.SessionMessageCount, 1);

  EXPECT_EQ(lists().Delete(RequestListKind::kBirthday, {lists().items(RequestListKind::kBirthday)[0].id}), 1u);
  table.Dispatch(MessageKind::kBirthday, birthday);
  EXPECT_EQ(lists().size(RequestListKind::kBirthday), 0u);
}

TEST(RequestEntryTest, TextAfterTheKeyword) {
  struct Case {
    RequestListKind kind;
    const char* text;
    const char* entry;
  };
  // The keyword is cut by length alone: 8, 7 or 2 characters after leading blanks are dropped.
  // "request" has exactly 7, so nothing is left after the dash; "pmhello" has no blank to keep, so
  // "hello" follows a single one.
  for (const Case& c : std::vector<Case>{
           {RequestListKind::kBirthday, "birthday Tom", "From: Ann -  Tom"},
           {RequestListKind::kRequest, "Request Dancing Queen", "From: Ann -  Dancing Queen"},
           {RequestListKind::kRequest, "request", "From: Ann - "},
           {RequestListKind::kPrivate, "PM you rock", "From: Ann -  you rock"},
           {RequestListKind::kPrivate, "pmhello", "From: Ann - hello"},
           {RequestListKind::kBirthday, "  Birthday Sue", "From: Ann -  Sue"},
       })
    EXPECT_EQ(RequestEntry(c.kind, "Ann", c.text), c.entry) << c.text;
}

TEST_F(OperatorMessagesTest, DeleteTakesTheChosenItemsAndIgnoresUnknownIds) {
  for (const char* entry : {"From: A - 1", "From: B - 2", "From: C - 3"}) lists().AddPrivateMessage(entry);
  const auto& items = lists().items(RequestListKind::kPrivate);
  // The ids are copied out before Delete changes the list they are read from.
  const std::uint64_t first = items[0].id, third = items[2].id;
  // Three ids are given but 12345 belongs to no item, so the result counts the 2 items really
  // removed.
  EXPECT_EQ(lists().Delete(RequestListKind::kPrivate, {first, third, 12345}), 2u);
  ASSERT_EQ(lists().size(RequestListKind::kPrivate), 1u);
  // rfind with position 0 is a prefix test, so a time added after the entry does not matter.
  EXPECT_EQ(lists().items(RequestListKind::kPrivate)[0].text.rfind("From: B - 2", 0), 0u);
  EXPECT_EQ(lists().Delete(RequestListKind::kPrivate, {}), 0u);
}

TEST_F(OperatorMessagesTest, QuickMessagesAreKeptSortedInTheirFile) {
  QuickMessages& quick = moderation_->quick_messages;
  EXPECT_TRUE(quick.Add("Welcome to the club"));
  EXPECT_TRUE(quick.Add("  last orders \r\n please "));
  EXPECT_FALSE(quick.Add("   "));
  // The blank before "\r\n", one blank for each of the two break characters and the blank after
  // them make four in the middle; the outer ones are trimmed. "last" sorts before "Welcome"
  // because case is ignored.
  EXPECT_EQ(quick.texts(), (std::vector<std::string>{"last orders    please", "Welcome to the club"}));
  EXPECT_EQ(quick.PickerItems().front(), "Select quick message");
  // A second reader of the same file shows that Add and Delete reach the file and not just the
  // list in memory.
  const IniFile file(tc_.home().dj_quick_msg_ini());
  EXPECT_EQ(file.read_string("messages", "Welcome to the club", ""), Clock("ddd dd mmm - hh:nn:ss am/pm"));

  // Both texts are refused before anything is written, so the list keeps its two items.
  EXPECT_THROW(quick.Add("2 for 1 = cheap"), Refusal);
  EXPECT_THROW(quick.Add("[VIP]"), Refusal);
  EXPECT_EQ(quick.texts().size(), 2u);

  quick.Delete("Welcome to the club");
  EXPECT_EQ(quick.texts(), std::vector<std::string>{"last orders    please"});
  EXPECT_FALSE(file.has_key("messages", "Welcome to the club"));
}

}  // namespace
}  // namespace zeb
