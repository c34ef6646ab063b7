// The private chat as guests use it: SMS through the intake's
// ProcessMessage, which hands the chat kinds to the chat, on a real database,
// with every SMS the chat sends going through the real send queue to gammu's
// dummy phone.
#include "console/app/chat_dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/encoder/stored_text.h"
#include "common/modem/gammu_modem.h"
#include "common/modem/virtual_modem.h"
#include "console/chat/chat_texts.h"
#include "console/chat/private_chat_system.h"
#include "console/gsm/gsm_link.h"
#include "console/intake/testing/intake_test_console.h"

namespace zeb {
namespace {

using namespace std::chrono_literals;

// Guest k of the test has the ID k.
std::string Phone(int id) { return "+4477009001" + std::string(id < 10 ? "0" : "") + std::to_string(id); }

using SentText = std::pair<std::string, std::string>;  // recipient, text

// What the chat hands to the send queue, on its way to the real queue.
struct QueueTap final : SmsOutbox {
  explicit QueueTap(GsmLink& link) : link(link) {}
  void QueueSMS(const std::string& recipient, const std::string& text) override {
    queued.emplace_back(recipient, text);
    link.QueueSMS(recipient, text);
  }
  GsmLink& link;
  std::vector<SentText> queued;
};

class ChatDispatchTest : public ::testing::Test {
 protected:
  ChatDispatchTest()
      : link_(console_.ctx(), gammu_modem_factory(console_.home().root()), {}),
        tap_(link_),
        chat_(console_.ctx()) {
    link_.set_serial({std::string(kVirtualPort), 115200, 8, "N", "1"});
    console_.ctx().with.sms = &tap_;
    console_.options().ChatSystemName = "Club";
    console_.options().ChatJoinMessage = "Text USER and an ID to chat";
    RegisterChatDispatch(console_.intake, chat_.chat);
    for (int id = 1; id <= 12; ++id) EXPECT_EQ(console_.AddGuest(Phone(id)), id);
  }

  void Sms(int from, const std::string& text) {
    console_.loop().advance(1ms);  // the logs key their lines by the millisecond
    console_.intake.ProcessMessage(Phone(from), text, "07/03/2014 21:" + std::to_string(10 + ++sent_));
  }
  // Everything queued has gone out (or failed once) and the modem is idle.
  // A poll that holds the modem when the send timer ticks puts the send off
  // to the next tick.
  void Drain() {
    for (int tick = 0; tick < 5 && (link_.SendMsgGrid().count() > 0 || link_.modem_busy()); ++tick) {
      console_.loop().advance(GsmLink::kSendInterval);
      ASSERT_TRUE(console_.loop().run_until([&] { return !link_.modem_busy(); }));
    }
    ASSERT_EQ(link_.SendMsgGrid().count(), 0u);
  }
  std::vector<std::string> Rows(const std::string& sql) {
    std::vector<std::string> rows;
    for (const Row& row : console_.db().query(sql)) rows.push_back(row.at(0).as_text());
    return rows;
  }
  std::vector<std::string> ChatLog() {
    return Rows("SELECT Activity || CASE WHEN Message IS NULL THEN '' ELSE ' | ' || Message END FROM ChatLogs "
                "ORDER BY ID");
  }
  std::vector<std::string> Announced() { return Rows("SELECT Msg FROM Messages WHERE Number = 'ChatSys' ORDER BY id"); }

  testing::IntakeTestConsole console_;
  GsmLink link_;
  QueueTap tap_;
  PrivateChatSystem chat_;
  int sent_ = 0;
};

template <typename T>
std::vector<T> After(const std::vector<T>& all, std::size_t before) {
  return std::vector<T>(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
}

TEST_F(ChatDispatchTest, WhatEachCommandDoes) {
  struct Step {
    int from;          // the sender's ID; 0: the operator, whose text is "block ID" or "unblock ID"
    std::string text;
    Millis later;      // the clock moves on this much first
    std::vector<std::pair<int, std::string>> sms;  // to the guest with that ID
    std::vector<std::string> log;                  // activity, " | " and the message
    std::vector<std::string> announced;
    bool dropped = false;                          // on the dropped-SMS log
  };
  const std::string welcome12 = "Welcome to Club, your ID is 12\nText USER and an ID to chat";
  const std::string not_found =
      "Your message was not sent, the USER you tried to send is has not joined Club or was not found.";
  const std::vector<Step> steps = {
      {12, "joinchat", 0ms, {{12, welcome12}}, {"User12 has joined"}, {"User12 has joined Club"}},
      {12, "JoinChat ", 0ms, {}, {}, {}, true},  // the same second
      {12, "joinchat", 60s, {{12, welcome12}}, {"User12 has joined"}, {"User12 has joined Club"}},
      {7, "joinchat", 0ms, {{7, "Welcome to Club, your ID is 7\nText USER and an ID to chat"}}, {"User7 has joined"},
       {"User7 has joined Club"}},
      {12, "user7 hello there", 0ms, {{7, "User12: hello there"}}, {"Message from USER12 to USER7 | hello there"}},
      {12, "user7 hello there", 0ms, {}, {}, {}, true},
      {12, "user99 hi", 0ms, {{12, not_found}}, {"Message from USER12 to UNKNOWN USER(99), message not sent | hi"}},
      {12, "user hi", 0ms, {{12, not_found}}, {"Message from USER12 to UNKNOWN USER(), message not sent | hi"}},
      {7, "user7hello", 0ms, {{7, not_found}},
       {"Message from USER7 to UNKNOWN USER(), message not sent | user7hello"}},
      // Told once per run that a target is unknown.
      {12, "user12hello", 0ms, {}, {}, {}, true},
      {7, "blockuser12", 0ms, {{12, "USER7 has declined receiving further messages from you"}},
       {"User7 blocked User12"}},
      {12, "user7 are you there?", 0ms, {}, {}, {}, true},  // dropped, and the sender is not told
      {7, "UnBlockUser12", 0ms, {{12, "USER7 is now  receiving messages from you"}}, {"USER7 un-blocked USER12"}},
      {12, "user7 are you there?", 0ms, {{7, "User12: are you there?"}},
       {"Message from USER12 to USER7 | are you there?"}},
      {7, "blockuser12", 0ms, {{12, "USER7 has declined receiving further messages from you"}},
       {"User7 blocked User12"}},  // again after the un-block
      {7, "unblockuser12", 0ms, {{12, "USER7 is now  receiving messages from you"}}, {"USER7 un-blocked USER12"}},
      {7, "blockuser12345", 0ms},  // too long for the command: a screen message
      {0, "block 12", 0ms, {{12, "Admin has blocked your number from Club"}}, {"ID :12 has been blocked by admin"},
       {"User12 has been blocked from Club by admin"}},
      {12, "user7 still here", 0ms, {}, {}, {}, true},
      {12, "joinchat", 0ms, {}, {}, {}, true},
      {12, "blockuser7", 0ms, {}, {}, {}, true},
      {7, "user12 you there?", 0ms, {{12, "User7: you there?"}}, {"Message from USER7 to USER12 | you there?"}},
      {12, "leavechat", 0ms, {}, {"USER 12 has left chat"}, {"USER 12 has left chat Club"}},
      {12, "leavechat", 0ms, {}, {}, {}, true},
      // A first message joins the sender, then goes.
      {5, "user7 hi from 5", 0ms,
       {{5, "Welcome to Club, your ID is 5\nText USER and an ID to chat"}, {7, "User5: hi from 5"}},
       {"User5 has joined", "Message from USER5 to USER7 | hi from 5"}, {"User5 has joined Club"}},
      // A relay stays one line.
      {7, "user5 two\r\nlines\tand\x01 more\n", 0ms, {{5, "User7: two lines and more"}},
       {"Message from USER7 to USER5 | two lines and more"}},
      {0, "unblock 12", 1s, {{12, "Admin has un-blocked your number from Club"}},
       {"ID :12 has been un-blocked by admin"}, {"User12 has been un-blocked from Club by admin"}},
      {12, "user7 back again", 0ms, {{7, "User12: back again"}, {12, welcome12}},
       {"User12 has joined", "Message from USER12 to USER7 | back again"}, {"User12 has joined Club"}},
  };

  chat_.chat.SetChatActive(true);
  for (const Step& step : steps) {
    const std::string what = std::to_string(step.from) + ": " + step.text;
    const std::size_t queued = tap_.queued.size(), logged = ChatLog().size(), announced = Announced().size(),
                      dropped = console_.DroppedSms().size();
    if (step.later > 0ms) Drain();
    console_.loop().advance(step.later);
    if (step.from == 0) {
      const bool on = step.text.rfind("block ", 0) == 0;
      EXPECT_TRUE(chat_.chat.AdminBlockChatUser(step.text.substr(step.text.find(' ') + 1), on)) << what;
    } else {
      Sms(step.from, step.text);
    }
    std::vector<SentText> expected_sms;
    for (const auto& [to, text] : step.sms) expected_sms.emplace_back(Phone(to), text);
    auto got_sms = After(tap_.queued, queued);
    std::sort(got_sms.begin(), got_sms.end());
    std::sort(expected_sms.begin(), expected_sms.end());
    EXPECT_EQ(got_sms, expected_sms) << what;
    EXPECT_EQ(After(ChatLog(), logged), step.log) << what;
    EXPECT_EQ(After(Announced(), announced), step.announced) << what;
    const auto new_dropped = After(console_.DroppedSms(), dropped);
    EXPECT_EQ(new_dropped.size(), step.dropped ? 1u : 0u) << what;
    if (!new_dropped.empty()) {
      EXPECT_NE(new_dropped[0].find(" - declined - " + Phone(step.from)), std::string::npos) << what;
    }
  }

  // What the table leaves behind.
  EXPECT_EQ(console_.CountFor("SELECT COUNT(*) FROM Messages WHERE Msg = ? AND Number != 'ChatSys'", "blockuser12345"),
            1);
  EXPECT_EQ(console_.Count("SELECT COUNT(*) FROM ChatBlockedUsers"), 0);
  EXPECT_EQ(console_.Count("SELECT SUM(AdminBlocked) FROM Numbers"), 0);
  EXPECT_EQ(Rows("SELECT ID FROM Numbers WHERE ActiveChatUser = 1 ORDER BY ID"),
            (std::vector<std::string>{"5", "7", "12"}));
  EXPECT_TRUE(console_.ErrorLogLines().empty());

  // Every SMS the chat queued went out through the modem.
  Drain();
  std::vector<SentText> went_out;
  for (const auto& sms : VirtualModemFolder(VirtualModemFolder::default_root(console_.home().root())).sent_messages())
    went_out.emplace_back(sms.number, sms.text);
  auto queued = tap_.queued;
  std::sort(went_out.begin(), went_out.end());
  std::sort(queued.begin(), queued.end());
  EXPECT_EQ(went_out, queued);
  EXPECT_EQ(link_.SMSFailedGrid().count(), 0u);
}

TEST_F(ChatDispatchTest, WhileTheChatIsOffCommandsAreDroppedAndAJoinedUsersMessagesAreMarked) {
  Sms(12, "joinchat");
  EXPECT_TRUE(tap_.queued.empty());
  EXPECT_EQ(console_.DroppedSms(), std::vector<std::string>{"JoinChat - chat not active - " + Phone(12) + " - joinchat"});

  chat_.chat.SetChatActive(true);
  EXPECT_TRUE(console_.intake.chat_active());
  Sms(12, "joinchat");
  Sms(12, "What a night");
  Sms(3, "Hello all");
  EXPECT_EQ(Rows("SELECT Msg || ' ' || ActiveChatUser || ' ' || State FROM Messages ORDER BY id"),
            (std::vector<std::string>{"User12 has joined Club 0 Stack", "What a night 1 Auth", "Hello all 0 Auth"}));
}

TEST_F(ChatDispatchTest, TheSwitchLeftOnByACrashIsOnAgainAtTheNextStartButNotAfterAClose) {
  chat_.chat.SetChatActive(true);
  // The console dies without closing; the next run starts on the same home.
  PrivateChatSystem after_crash(console_.ctx());
  after_crash.chat.ResumeAfterUnclosedRun();
  EXPECT_TRUE(after_crash.chat.chat_active());
  const auto errors = console_.ErrorLogLines();
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& line) {
                            return line.find(chat_text::kChatResumed) != std::string::npos;
                          }),
            1);

  after_crash.chat.ForgetSwitchAtClose();
  PrivateChatSystem after_close(console_.ctx());
  after_close.chat.ResumeAfterUnclosedRun();
  EXPECT_FALSE(after_close.chat.chat_active());

  // Switched off by the operator: off at the next start too.
  after_close.chat.SetChatActive(true);
  after_close.chat.SetChatActive(false);
  PrivateChatSystem next(console_.ctx());
  next.chat.ResumeAfterUnclosedRun();
  EXPECT_FALSE(next.chat.chat_active());
}

// An SMS whose transaction rolls back (its commit failed) stays on the modem
// and is read again: its relay was not carried out, so it is then.
TEST_F(ChatDispatchTest, ARelayRolledBackWithItsSmsIsCarriedOutWhenTheSmsComesAgain) {
  chat_.chat.SetChatActive(true);
  Sms(12, "joinchat");
  Sms(7, "joinchat");
  const std::string sender = EncodeStoredText(Phone(12));
  {
    Transaction rolled_back(console_.db());
    EXPECT_EQ(chat_.chat.Chat(sender, "user7 see you at the bar"), PrivateChat::Outcome::kDone);
  }
  EXPECT_EQ(chat_.chat.Chat(sender, "user7 see you at the bar"), PrivateChat::Outcome::kDone);
  EXPECT_EQ(chat_.chat.Chat(sender, "user7 see you at the bar"), PrivateChat::Outcome::kIgnored);
  EXPECT_EQ(console_.CountFor("SELECT COUNT(*) FROM OutgoingSms WHERE Msg = ?", "User12: see you at the bar"), 1);
  EXPECT_EQ(console_.CountFor("SELECT COUNT(*) FROM ChatLogs WHERE Message = ?", "see you at the bar"), 1);
}

TEST_F(ChatDispatchTest, ARelayTheModemRefusesIsListedAsFailedAndLogged) {
  chat_.chat.SetChatActive(true);
  Sms(12, "joinchat");
  Sms(7, "joinchat");
  Drain();
  // The dummy phone can no longer record what it sends.
  const auto sent = VirtualModemFolder::default_root(console_.home().root()) / "sent";
  std::filesystem::remove_all(sent);
  std::ofstream(sent) << "in the way";
  Sms(12, "user7 see you at the bar");
  Drain();
  ASSERT_EQ(link_.SMSFailedGrid().count(), 1u);
  EXPECT_EQ(link_.SMSFailedGrid().newest().number, Phone(7));
  EXPECT_EQ(link_.SMSFailedGrid().newest().text, "User12: see you at the bar");
  const auto errors = console_.ErrorLogLines();
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& line) { return line.find("Could not send SMS - ") != std::string::npos; }),
            1);
}

}  // namespace
}  // namespace zeb
