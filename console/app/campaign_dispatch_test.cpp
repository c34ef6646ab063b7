// The campaigns as guests meet them: SMS through the intake's
// ProcessMessage, which hands tags and group commands to the campaigns,
// whose replies wait in the real outgoing SMS queue, on a real database;
// and the automatic replies of the moderation actions.
#include "console/app/campaign_dispatch.h"

#include <gtest/gtest.h>

#include <deque>

#include "console/campaigns/group_export.h"
#include "console/gsm/gsm_link.h"
#include "console/gsm/testing/fake_modem.h"
#include "console/intake/testing/intake_test_console.h"
#include "console/moderation/moderation_queue.h"

namespace zeb {
namespace {

// Draws from a script; 0 (a win) once the script runs out.
struct ScriptedRandom final : RandomSource {
  // The script is borrowed: the fixture owns the deque, so a test can refill it after the
  // Campaigns holding this source has been built.
  explicit ScriptedRandom(std::deque<std::uint32_t>* draws) : draws(draws) {}
  std::uint32_t Uniform(std::uint32_t upper_bound) override {
    EXPECT_EQ(upper_bound, 100u);
    if (draws->empty()) return 0;
    const std::uint32_t next = draws->front();
    draws->pop_front();
    return next;
  }
  std::deque<std::uint32_t>* draws;
};

// Joins a test console, a GSM link over a scripted modem and the campaigns, so that a text given
// to Sms runs through the intake and its replies can be read back with Queued. Tests may call
// Start again to act out a restart: the database, the intake and the outgoing queue stay, and only
// the Campaigns object is new.
class CampaignDispatchTest : public ::testing::Test {
 protected:
  CampaignDispatchTest() : link_(console_.ctx(), modem_.factory(), {}) {
    // Makes link_ the console's SMS sender, so replies land in the queue that Queued reads.
    console_.ctx().with.sms = &link_;
    Start();
  }

  // A console start: the sent list and the session counts begin anew.
  void Start() {
    campaigns_ = std::make_unique<Campaigns>(console_.ctx(), std::make_unique<ScriptedRandom>(&draws_));
    // The dispatch handlers hold references to the Campaigns object, so they must be registered
    // again for each new one; otherwise the next tag or group command would reach the destroyed
    // object.
    RegisterCampaignDispatch(console_.intake, *campaigns_);
    // Comes after the registration, so the listener that hands the tags to the intake is already
    // set when they load.
    campaigns_->tags.LoadActiveTags();
  }

  void Sms(const std::string& phone, const std::string& text) {
    console_.loop().advance(Millis(1));  // the logs key their lines by the millisecond
    // Gives each message its own second, from 21:00:11 on. The stamp stays a valid time for up to
    // 49 messages in a test (10 + 49 = 59).
    console_.intake.ProcessMessage(phone, text, "01/02/2024 21:00:" + std::to_string(10 + ++sent_));
  }

  std::int64_t AddTag(const std::string& word, const std::string& reply, std::int64_t limit = 0, bool active = true) {
    console_.db().execute(
        "INSERT INTO riraZEZA (castWORD, Active, Reply, ReplyLimit, NoWinReply) VALUES (?, ?, ?, ?, 'Next time')",
        word, active, reply, limit);
    const std::int64_t id = console_.db().last_insert_id();
    // The row was inserted without going through the tag editor, so the active tags are reloaded
    // for the intake to match the new word.
    campaigns_->tags.LoadActiveTags();
    return id;
  }
  std::int64_t TagCount(std::int64_t id, const char* column) {
    // The column name is joined into the SQL because a placeholder can only stand for a value;
    // callers pass fixed names.
    return console_.CountFor(std::string("SELECT ") + column + " FROM riraZEZA WHERE rowid = ?", std::to_string(id));
  }

  // What waits in the outgoing queue, as "number: text".
  std::vector<std::string> Queued() {
    std::vector<std::string> rows;
    const SmsGrid queue = link_.SendMsgGrid();
    for (const SmsRow& row : queue.rows()) rows.push_back(row.number + ": " + row.text);
    return rows;
  }

  std::int64_t AddGroup(const std::string& name) {
    console_.db().execute("INSERT INTO GroupNames (GroupName) VALUES (?)", name);
    return console_.db().last_insert_id();
  }
  std::vector<std::string> MembersOf(const std::string& group) {
    std::vector<std::string> phones;
    // Lists members in the order they joined, by rowid. The stored number decodes to digits
    // without the plus, which is put back so the result compares directly with the numbers given
    // to Sms.
    for (const Row& row : console_.db().query(
             "SELECT UserNumber FROM UserGroups JOIN GroupNames ON GroupID = ID WHERE GroupName = ? "
             "ORDER BY UserGroups.rowid",
             group))
      phones.push_back("+" + DecodeStoredText(row.at(0).as_text()));
    return phones;
  }

  // The order of these members matters. link_ is built from console_ and modem_, so both stand
  // before it; campaigns_ follows draws_, which its random source points to, and is therefore
  // destroyed first.
  testing::IntakeTestConsole console_;
  testing::FakeModemScript modem_;
  GsmLink link_;
  std::deque<std::uint32_t> draws_;
  std::unique_ptr<Campaigns> campaigns_;
  int sent_ = 0;
};

TEST_F(CampaignDispatchTest, ATagAnswersItsWholeWordInAnyCaseAndNothingElse) {
  AddTag("Pizza", "Free slice at the bar");
  struct Case {
    const char* phone;
    const char* text;
    bool answered;
  };
  // Each case has its own number, because a number that has had its reply gets no second one in
  // the same run and would look like a text that did not match.
  const Case cases[] = {
      {"+447700900001", "pizza", true},         {"+447700900002", "PIZZA", true},
      {"+447700900003", "  Pizza  ", true},     {"+447700900004", "pizza please", false},
      {"+447700900005", "I want pizza", false},
  };
  for (const Case& c : cases) {
    // The queue keeps the replies of earlier cases, so each case is judged by how much the queue
    // grows.
    const std::size_t before = Queued().size();
    Sms(c.phone, c.text);
    EXPECT_EQ(Queued().size() - before, c.answered ? 1u : 0u) << c.text;
    if (c.answered) {
      EXPECT_EQ(Queued().back(), std::string(c.phone) + ": Free slice at the bar");
    }
  }
  EXPECT_EQ(console_.Count("SELECT COUNT(*) FROM Messages"), 2);  // the two sentences are screen messages
  EXPECT_EQ(console_.ctx().counters.SessionRiraZezaCount, 3);
  ASSERT_EQ(campaigns_->tags.TagSentList().size(), 3u);
  // The sent list holds the number in its stored form but the tag as it was entered: the first
  // sender wrote "pizza", yet the entry reads "Pizza".
  EXPECT_EQ(campaigns_->tags.TagSentList()[0].number, EncodeStoredText("+447700900001"));
  EXPECT_EQ(campaigns_->tags.TagSentList()[0].tag, "Pizza");
}

TEST_F(CampaignDispatchTest, ANumberGetsOneReplyPerRunAndOneMoreAfterARestartOrEveryTimeInTestMode) {
  AddTag("Pizza", "Slice");
  Sms("+447700900001", "pizza");
  Sms("+447700900001", "Pizza");
  EXPECT_EQ(Queued().size(), 1u);

  // The new Campaigns starts with an empty sent list, so the same number is answered once more,
  // and only once: 1 + 1 = 2 in the queue.
  Start();
  Sms("+447700900001", "pizza");
  Sms("+447700900001", "pizza");
  EXPECT_EQ(Queued().size(), 2u);

  // With test mode on, the sent list no longer holds a reply back, and no restart is needed: both
  // texts are answered, 2 + 2 = 4.
  console_.settings().setup.AM = true;
  Sms("+447700900001", "pizza");
  Sms("+447700900001", "pizza");
  EXPECT_EQ(Queued().size(), 4u);
}

TEST_F(CampaignDispatchTest, AReplyLimitStopsTheTagOnceReachedEvenWhenLoweredBelowTheRepliesSent) {
  const std::int64_t two = AddTag("Shots", "Yours", 2);
  Sms("+447700900001", "shots");
  Sms("+447700900002", "shots");
  Sms("+447700900003", "shots");
  // The first two senders bring RepliesSend up to the limit of 2, so the third gets nothing and
  // the count stays there.
  EXPECT_EQ(Queued().size(), 2u);
  EXPECT_EQ(TagCount(two, "RepliesSend"), 2);
  // A tag at its limit ends the message there: it was dealt with, not dropped.
  EXPECT_TRUE(console_.DroppedSms().empty());

  const std::int64_t lowered = AddTag("Cake", "Yours");
  // Puts the count past the limit, a state that a test for equality would miss: 5 is not 3, yet
  // the tag must stay silent. The tags are not reloaded afterwards, so the new limit has to be
  // taken from the row when the text arrives.
  console_.db().execute("UPDATE riraZEZA SET ReplyLimit = 3, RepliesSend = 5 WHERE rowid = ?", lowered);
  Sms("+447700900004", "cake");
  EXPECT_EQ(Queued().size(), 2u);
  EXPECT_EQ(TagCount(lowered, "RepliesSend"), 5);
}

TEST_F(CampaignDispatchTest, ChanceWinsFollowTheDrawAndTheWinLimit) {
  struct Case {
    const char* name;
    std::int64_t win_limit;
    std::deque<std::uint32_t> draws;  // 0 to 50 wins, 51 to 99 loses
    std::vector<std::string> texts;   // what the three senders get
    std::int64_t wins_counted;
  };
  // In the first case all three draws win, but the limit of 1 leaves the second and third sender
  // with the NoWinReply text. The second case tests the border, 50 being the last winning draw and
  // 51 the first losing one; without a limit the win is not counted.
  const Case cases[] = {
      {"limit 1", 1, {0, 0, 0}, {"Winner", "Next time", "Next time"}, 1},
      {"no limit", 0, {50, 51, 99}, {"Winner", "Next time", "Next time"}, 0},
  };
  int phone = 0;
  for (const Case& c : cases) {
    draws_ = c.draws;
    // The limit is part of the word, giving Lucky1 and Lucky0, so the texts of the second case
    // cannot match the tag of the first.
    const std::int64_t id = AddTag(std::string("Lucky") + std::to_string(c.win_limit), "Winner");
    console_.db().execute("UPDATE riraZEZA SET ChanceWin = 1, ChanceWinLimit = ? WHERE rowid = ?", c.win_limit, id);
    const std::size_t before = Queued().size();
    // phone runs on from 1 to 6 across both cases, so no number writes twice and the one-reply
    // rule cannot hide a result.
    for (int i = 0; i < 3; ++i) Sms("+4477009001" + std::to_string(++phone), "lucky" + std::to_string(c.win_limit));
    std::vector<std::string> texts;
    for (std::size_t i = before; i < Queued().size(); ++i) texts.push_back(Queued()[i].substr(Queued()[i].find(": ") + 2));
    EXPECT_EQ(texts, c.texts) << c.name;
    EXPECT_EQ(TagCount(id, "ChanceWinRepliesSend"), c.wins_counted) << c.name;
    // The script must be used up, so draws are expected for the losing texts too. Surplus draws
    // would go unnoticed here, because an empty script yields 0.
    EXPECT_TRUE(draws_.empty()) << c.name;
  }
}

TEST_F(CampaignDispatchTest, AnInactiveTagIsAScreenMessageAndATagBeingEditedAnswersNobodyButIsRecorded) {
  AddTag("Quiz", "Answer", 0, false);
  Sms("+447700900001", "quiz");
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(console_.Count("SELECT COUNT(*) FROM Messages"), 1);

  const std::int64_t pizza = AddTag("Pizza", "Slice");
  // Opening the tag in the editor is enough to silence it. The tag's kNotAnswered outcome becomes
  // kDeclined in TagDispatched, and that puts the text in the dropped-SMS log.
  campaigns_->tag_editor.Edit(pizza);
  Sms("+447700900002", "pizza");
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(console_.DroppedSms(), (std::vector<std::string>{"riraZEZA - declined - +447700900002 - pizza"}));

  campaigns_->tag_editor.Cancel();
  // The number that was declined is answered now, so the declined text did not use up its one
  // reply.
  Sms("+447700900002", "Pizza");
  EXPECT_EQ(Queued(), (std::vector<std::string>{"+447700900002: Slice"}));
}

TEST_F(CampaignDispatchTest, GuestsJoinOneGroupWithOrWithoutSpacesAndLeaveIt) {
  AddGroup("Offers");
  AddGroup("Events");
  Sms("+447700900001", "joingroup Offers");
  Sms("+447700900002", "JOINGROUP offers");
  Sms("+447700900003", "JoinGroup   offers");
  Sms("+447700900004", "joingroupoffers");
  EXPECT_EQ(MembersOf("Offers"),
            (std::vector<std::string>{"+447700900001", "+447700900002", "+447700900003", "+447700900004"}));
  EXPECT_EQ(console_.ctx().counters.SessionGroupJoins, 4);

  Sms("+447700900001", "joingroup Events");
  EXPECT_TRUE(MembersOf("Events").empty());  // one group per number
  Sms("+447700900009", "leavegroup Offers");  // not a member: nothing changes
  EXPECT_EQ(MembersOf("Offers").size(), 4u);
  // Leaving frees the number to join another group. The trailing space in the next command must
  // not keep the name from matching.
  Sms("+447700900001", "leavegroup Offers");
  Sms("+447700900001", "joingroup Events ");
  EXPECT_EQ(MembersOf("Events"), (std::vector<std::string>{"+447700900001"}));
  EXPECT_EQ(MembersOf("Offers").size(), 3u);
  EXPECT_EQ(console_.Count("SELECT COUNT(*) FROM Messages"), 0);
  EXPECT_TRUE(Queued().empty());  // nothing is sent back
  // Joining while in another group and leaving a group one is not in count as dealt with; unlike a
  // command for an unknown group, they leave no entry in the log.
  EXPECT_TRUE(console_.DroppedSms().empty());
}

TEST_F(CampaignDispatchTest, ACommandForAGroupThatDoesNotExistIsRecordedAsDeclined) {
  Sms("+447700900001", "joingroup Nowhere");
  Sms("+447700900001", "leavegroup Nowhere");
  EXPECT_EQ(console_.DroppedSms(), (std::vector<std::string>{"joingroup - declined - +447700900001 - joingroup Nowhere",
                                                             "leavegroup - declined - +447700900001 - leavegroup Nowhere"}));
  EXPECT_EQ(console_.Count("SELECT COUNT(*) FROM UserGroups"), 0);
}

TEST_F(CampaignDispatchTest, TheAllGroupsExportListsAGroupWithoutMembersOnce) {
  // Created first but expected last in the export, which shows that groups are not listed in order
  // of creation.
  AddGroup("Quiet");
  AddGroup("Offers");
  Sms("+447700900001", "joingroup offers");
  Sms("+447700900002", "joingroup offers");
  // Members follow the stored form of their numbers, in which ...002 sorts first.
  ASSERT_LT(EncodeStoredText("+447700900002"), EncodeStoredText("+447700900001"));
  // A group without members has no number to print, so its row holds a lone plus sign, which
  // CsvField leaves without an apostrophe.
  EXPECT_EQ(AllGroupsCsv(console_.db()),
            "Users Number,Group Name\r\n"
            "+447700900002,Offers\r\n"
            "+447700900001,Offers\r\n"
            "+,Quiet\r\n");
}

TEST_F(CampaignDispatchTest, WithOnlyTheBannedReplyOnOnlyBanningAnswersTheSender) {
  ModerationQueue queue(console_.ctx());
  ReplySettings& replies = campaigns_->replies;
  replies.Edit();
  // All three texts are filled in, so a reply sent by the wrong action would show up in the queue
  // with its own wording.
  replies.SetText(ReplyKind::kAuthorised, "Thanks, it is on its way");
  replies.SetText(ReplyKind::kDisregard, "Not this time");
  replies.SetText(ReplyKind::kBanned, "You are banned");
  replies.SetSwitches({.SendBannedMsg = true});
  replies.Save();

  for (const char* text : {"first", "second", "third"}) Sms("+447700900001", text);
  const auto ids = console_.db().query("SELECT id FROM Messages ORDER BY id");
  // Stops the test here if a message is missing, since the rows are indexed below.
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(queue.Authorise(ids[0].at(0).as_int()), ModerationQueue::Outcome::kDone);
  EXPECT_EQ(queue.Disregard(ids[1].at(0).as_int()), ModerationQueue::Outcome::kDone);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(queue.BanUser(ids[2].at(0).as_int()), ModerationQueue::Outcome::kDone);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"+447700900001: You are banned"}));
  // Reads two switches as one number: 1 means that only the banned reply is on, 2 would mean only
  // the authorised one and 3 both.
  EXPECT_EQ(console_.Count("SELECT SendBannedMsg + 2 * SendAuthorisedMsg FROM Setup"), 1);
}

TEST_F(CampaignDispatchTest, ASwitchTakesEffectOnSaveWhileATypedTextTakesEffectAtOnce) {
  ModerationQueue queue(console_.ctx());
  ReplySettings& replies = campaigns_->replies;
  replies.Edit();
  replies.SetSwitches({.SendAuthorisedMsg = true});
  for (const char* text : {"one", "two", "three"}) Sms("+447700900001", text);
  const auto ids = console_.db().query("SELECT id FROM Messages ORDER BY id");
  queue.Authorise(ids[0].at(0).as_int());
  EXPECT_TRUE(Queued().empty());  // ticked, not saved

  replies.Save();
  queue.Authorise(ids[1].at(0).as_int());
  EXPECT_EQ(Queued(), (std::vector<std::string>{"+447700900001: "}));  // an empty text goes out as it stands

  replies.Edit();
  replies.SetText(ReplyKind::kAuthorised, "On screen soon");
  // There is no Save after SetText: the typed text is used at once, while the switch saved earlier
  // still holds.
  queue.Authorise(ids[2].at(0).as_int());
  EXPECT_EQ(Queued().back(), "+447700900001: On screen soon");
}

}  // namespace
}  // namespace zeb
