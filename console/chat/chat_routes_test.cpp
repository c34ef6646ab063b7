/*
 * Drives the chat routes over HTTP against a test console with its own database, ini files and
 * recording outputs. Each test sends requests through the harness's client, then checks the answer
 * together with what was left behind: database rows, options in memory, zebconf.ini, sent SMS,
 * announcements and renders. The fixture wires the sink into the console before the first request
 * goes out.
 */
#include "console/chat/chat_routes.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/encoder/stored_text.h"
#include "console/chat/chat_texts.h"
#include "console/chat/private_chat_system.h"
#include "console/server/testing/server_harness.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

using nlohmann::json;

// Keeps sender and text of each announcement and drops the third argument, the time stamp, which
// changes from run to run.
struct RecordingSink final : MessageSink {
  void AddMsg(const std::string& sender, const std::string& text, const std::string&) override {
    added.emplace_back(sender, text);
  }
  std::vector<std::pair<std::string, std::string>> added;
};

// Three registry entries, one for each outcome: "Chat" has the right type and an existing file,
// "Gone" has the type but no file on disk, and "Votes" points at the existing file with the wrong
// type.
void WriteTemplates(const DataHome& home) {
  std::filesystem::create_directories(home.templates() / "800x600" / "Blue Circles");
  std::ofstream(home.templates() / "800x600" / "Blue Circles" / "chat.htm") << "<#msg1>";
  std::ofstream(home.templates_ini()) << "[Chat]\r\nfile=800x600\\Blue Circles\\chat.htm\r\ntype=chat\r\n"
                                      << "[Gone]\r\nfile=800x600\\Blue Circles\\gone.htm\r\ntype=chat\r\n"
                                      << "[Votes]\r\nfile=800x600\\Blue Circles\\chat.htm\r\ntype=votes\r\n";
}

// The engine's state belongs to the test's console; the server's loop thread
// touches it only while the test waits for the answer.
class ChatRoutesTest : public ::testing::Test {
 protected:
  // WriteTemplates is handed to the console so that the home folder has its templates and registry
  // before a test asks for them.
  ChatRoutesTest()
      : tc_(WriteTemplates),
        chat_(tc_.ctx()),
        harness_({}, [this](Router& router) { RegisterChatRoutes(router, chat_); }),
        client_(harness_.client()) {
    tc_.ctx().with.messages = &sink_;
  }

  testing::TestResponse Put(const std::string& target, const json& body) {
    return client_.request(Method::Put, target, body.dump(), "application/json");
  }

  // The order of these members matters: chat_ is built from the console's context and harness_
  // registers routes on chat_. Destruction runs backwards, so the server is gone before the chat,
  // the sink and the console it uses.
  testing::TestConsole tc_;
  RecordingSink sink_;
  PrivateChatSystem chat_;
  testing::ServerHarness harness_;
  testing::TestHttpClient client_;
};

TEST_F(ChatRoutesTest, SetupIsSavedAndTakesEffectAtOnceWithinTheJoinMessageRule) {
  json state = client_.get("/api/chat").json();
  EXPECT_EQ(state["system_name"], "ZebChat");
  EXPECT_FALSE(state["active"]);
  // "Welcome 2 ZebChat Your ID is XX" is 31 characters.
  EXPECT_EQ(state["join_limit"], 289);

  // The preview for "Club" is 28 characters, which leaves 320 - 28 = 292 for the longest message
  // that is still accepted.
  const std::string longest(320 - std::string("Welcome 2 Club Your ID is XX").size(), 'x');
  ASSERT_EQ(Put("/api/chat/setup", {{"system_name", "Club"}, {"join_message", longest}}).status, 200);
  EXPECT_EQ(tc_.db().query_one("SELECT ChatSystemName FROM ChatSetup")->at(0).as_text(), "Club");
  EXPECT_EQ(tc_.options().ChatSystemName, "Club");
  EXPECT_EQ(tc_.options().ChatJoinMessage, longest);

  // The last two cases sit just past the limit. One character more than 292 fails for "Club", and
  // the 292 that fitted "Club" fail for "ClubClub", whose four extra letters lower the limit to
  // 288.
  const struct {
    const char* name;
    std::string message;
    std::string error;
  } refused[] = {
      {"The Club", "", std::string(chat_text::kNameHasSpace)},
      {"", "", std::string(chat_text::kNameMissing)},
      {"Club", longest + "x", chat_text::JoinMessageTooLong(longest.size())},
      {"ClubClub", longest, chat_text::JoinMessageTooLong(longest.size() - 4)},
  };
  for (const auto& r : refused) {
    const auto answer = Put("/api/chat/setup", {{"system_name", r.name}, {"join_message", r.message}});
    EXPECT_EQ(answer.status, 422) << r.name;
    EXPECT_EQ(answer.json()["error"], r.error) << r.name;
  }
  // The refused saves must leave the earlier name in memory.
  EXPECT_EQ(tc_.options().ChatSystemName, "Club");
  // Characters are counted, not bytes.
  const std::string euros = std::string(longest.size() - 12, 'x') + "€€€€€€€€€€€€";
  // The message is 280 letters and 12 euro signs: 292 characters, exactly the limit, but 316 bytes
  // in UTF-8, so a count of bytes would refuse it.
  EXPECT_EQ(Put("/api/chat/setup", {{"system_name", "Club"}, {"join_message", euros}}).status, 200);
}

TEST_F(ChatRoutesTest, TheIconAndTheChatTemplate) {
  ASSERT_EQ(Put("/api/chat/icon", {{"icon", "chat4.png"}}).status, 200);
  EXPECT_EQ(IniFile(tc_.home().zebconf_ini()).read_string("SETUP", "ChatIcon", ""), "chat4.png");
  EXPECT_EQ(client_.get("/api/chat").json()["icon"], "chat4.png");
  // A name outside the fixed list is a bad argument, hence 400 and not the 422 of a refusal.
  EXPECT_EQ(Put("/api/chat/icon", {{"icon", "../../zebconf.ini"}}).status, 400);

  EXPECT_EQ(client_.post("/api/chat/template", {{"template", ""}}).json()["error"], chat_text::kNothingSelected);
  // Wrong file, wrong type and unknown entry share one text.
  for (const char* missing : {"Gone", "Votes", "Nobody"}) {
    const auto answer = client_.post("/api/chat/template", {{"template", missing}});
    EXPECT_EQ(answer.status, 422);
    EXPECT_EQ(answer.json()["error"], chat_text::kChatTemplateNotFound);
  }
  // Refused templates must not have reached the output.
  EXPECT_EQ(tc_.output.renders, 0);
  ASSERT_EQ(client_.post("/api/chat/template", {{"template", "Chat"}}).status, 200);
  EXPECT_EQ(tc_.output.rendered, std::vector<std::string>{"800x600\\Blue Circles\\chat.htm"});
  EXPECT_EQ(IniFile(tc_.home().zebconf_ini()).read_string("STYLE", "ChatTemplate", ""),
            "800x600\\Blue Circles\\chat.htm");
}

TEST_F(ChatRoutesTest, TheOperatorBlocksByIdAndTheLogOfThisRunShows) {
  tc_.db().execute("INSERT INTO Numbers (UserNumber) VALUES (?)", EncodeStoredText("+447700900112"));
  // A row of another session, there to show that the log in the answer leaves it out.
  tc_.db().execute("INSERT INTO ChatLogs (Activity, ChatSessionID) VALUES ('an earlier run', 'then')");
  // The single blank is trimmed to nothing and so is refused like the empty ID.
  for (const char* id : {"", "1a", " "}) {
    const auto answer = client_.post("/api/chat/admin-block", {{"id", id}, {"blocked", true}});
    EXPECT_EQ(answer.status, 422) << id;
    EXPECT_EQ(answer.json()["error"], chat_text::kIdNotDigits);
  }
  EXPECT_EQ(client_.post("/api/chat/admin-block", {{"id", "99"}, {"blocked", true}}).json()["error"],
            chat_text::NoSuchUser("99"));
  // Twenty digits pass the digit check but do not fit a 64-bit integer; the look-up finds no
  // number, and the request ends as a refusal instead of a conversion error.
  EXPECT_EQ(client_.post("/api/chat/admin-block", {{"id", "99999999999999999999"}, {"blocked", true}}).status, 422);

  ASSERT_EQ(client_.post("/api/chat/admin-block", {{"id", "1"}, {"blocked", true}}).status, 200);
  EXPECT_TRUE(tc_.db().query_one("SELECT AdminBlocked FROM Numbers WHERE ID = 1")->at(0).as_bool());
  // The number was stored encoded; the SMS must carry it decoded, with a single plus.
  EXPECT_EQ(tc_.sms.sent, (std::vector<std::pair<std::string, std::string>>{
                              {"+447700900112", "Admin has blocked your number from ZebChat"}}));
  EXPECT_EQ(sink_.added, (std::vector<std::pair<std::string, std::string>>{
                             {"ChatSys", "User1 has been blocked from ZebChat by admin"}}));
  const json log = client_.get("/api/chat").json()["log"];
  // Only the block just made counts; the refused attempts wrote no row.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["activity"], "ID :1 has been blocked by admin");
  // The time varies, so just its length is compared.
  EXPECT_EQ(log[0]["time"].get<std::string>().size(), std::string("07/03/2014 21:05:00").size());
  EXPECT_TRUE(tc_.notifier().Saw("chat"));

  ASSERT_EQ(Put("/api/chat/active", {{"active", true}}).status, 200);
  EXPECT_TRUE(chat_.chat.chat_active());
}

}  // namespace
}  // namespace zeb
