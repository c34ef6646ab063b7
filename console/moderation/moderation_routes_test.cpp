/*
 * Drives the moderation API through a test client, as a page would, and checks status codes, JSON
 * answers and the resulting rows together. Messages are inserted straight into the database and
 * then acted on over HTTP. The last test calls the export's naming functions directly, without a
 * server.
 */
#include "console/moderation/moderation_routes.h"

#include <gtest/gtest.h>

#include "console/moderation/history_export.h"
#include "console/moderation/moderation.h"
#include "console/moderation/testing/message_rows.h"
#include "console/moderation/testing/moderation_routes_fixture.h"

namespace zeb {
namespace {

using nlohmann::json;
using testing::InsertMessage;
using testing::MsgOf;
using testing::StateOf;

class ModerationRoutesTest : public testing::ModerationRoutesFixture {
 protected:
  // The helper's defaults supply the rest: sender "Bob" and state "Auth".
  std::int64_t Waiting(const std::string& msg) {
    return InsertMessage(tc_.db(), {.Msg = msg}, tc_.loop().wall_now());
  }
  // Takes any path, so each test names the picker or field it sets; the body goes out as JSON
  // text.
  testing::TestResponse Put(const std::string& target, const json& body) {
    return client_.request(Method::Put, target, body.dump(), "application/json");
  }
};

TEST_F(ModerationRoutesTest, AuthoriseCarriesTheEditAndRefusesWithTheSystemsText) {
  const auto id = Waiting("helo");
  const auto empty = Waiting("");

  const auto listed = client_.get("/api/moderation/awaiting").json()["rows"];
  // Both rows are listed, the one with empty text included, in ascending id: "helo" comes first.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]["msg"], "helo");
  EXPECT_EQ(listed[0]["user"], "Bob");

  EXPECT_EQ(client_.post("/api/moderation/authorise", {{"id", id}, {"text", "hello"}}).status, 200);
  EXPECT_EQ(StateOf(tc_.db(), id), "Stack");
  EXPECT_EQ(MsgOf(tc_.db(), id), "hello");
  EXPECT_EQ(client_.get("/api/moderation/stack").json()["rows"][0]["msg"], "hello");

  // No "text" field is sent, so the stored empty text is judged and refused.
  const auto refused = client_.post("/api/moderation/authorise", {{"id", empty}});
  EXPECT_EQ(refused.status, 422);
  EXPECT_EQ(refused.json()["error"], "You must select a message first");
  // "x" is not a whole number, so the request fails while its fields are read, before the queue is
  // asked.
  EXPECT_EQ(client_.post("/api/moderation/ban", {{"id", "x"}}).status, 400);
  EXPECT_EQ(client_.post("/api/moderation/stack/delete", {{"id", 9999}}).status, 404);
}

TEST_F(ModerationRoutesTest, ActionOnAMessageDealtWithElsewhereIsRefusedClearly) {
  const auto id = Waiting("first");
  ASSERT_EQ(client_.post("/api/moderation/disregard", {{"id", id}}).status, 200);  // another page

  // The row is already deleted. A body with "text" must get the wording that says the edit was not
  // posted; the loop below sends none and expects the plain one.
  const auto edited = client_.post("/api/moderation/authorise", {{"id", id}, {"text", "first!"}});
  EXPECT_EQ(edited.status, 404);
  EXPECT_EQ(edited.json()["error"], std::string(kEditedMessageGone));
  for (const char* action : {"/api/moderation/authorise", "/api/moderation/disregard", "/api/moderation/ban"}) {
    const auto refused = client_.post(action, {{"id", id}});
    EXPECT_EQ(refused.status, 404) << action;
    EXPECT_EQ(refused.json()["error"], std::string(kMessageGone)) << action;
  }
}

TEST_F(ModerationRoutesTest, CountsShowTheCaptionsWithTheirBlanks) {
  Waiting("one");
  const json counts = client_.get("/api/moderation/counts").json();
  // The leading and trailing blanks are part of the caption and are compared too.
  EXPECT_EQ(counts["captions"]["auth"], " Authorise Messages (1) ");
  EXPECT_EQ(counts["captions"]["stack"], " Message Stack (0) ");
  EXPECT_EQ(counts["stats"][4]["caption"], "Messages awaiting authorisation");
  // The figure arrives as the text "1", not as a number.
  EXPECT_EQ(counts["stats"][4]["value"], "1");
}

TEST_F(ModerationRoutesTest, GuardedPanelCallsNeedTheirRight) {
  // This client has neither right, so the guarded pickers answer 403, whereas the quick display
  // time below is open to it.
  EXPECT_EQ(Put("/api/moderation/rotation/interval", {{"position", 0}}).status, 403);
  EXPECT_EQ(Put("/api/moderation/rotation/display-count", {{"position", 9}}).status, 403);
  // Position 8 is the last of the nine items, 10 minutes or 600000 ms.
  const auto quick = Put("/api/moderation/rotation/quick-display-time", {{"position", 8}});
  ASSERT_EQ(quick.status, 200);
  EXPECT_EQ(quick.json()["quickDisplayTime"]["ms"], 600000);
  // One past the end is refused by the route, although QuickDisplayTimeAt would answer such a
  // position with 30000.
  EXPECT_EQ(Put("/api/moderation/rotation/quick-display-time", {{"position", 9}}).status, 400);
  // The quick message manager is on the Manager panel.
  EXPECT_EQ(client_.post("/api/moderation/quick-messages", {{"text", "Welcome"}}).status, 403);
  EXPECT_EQ(client_.get("/api/moderation/quick-messages").status, 200);
}

TEST_F(ModerationRoutesTest, OperatorNameRefusalIsTheSystemsText) {
  // The name is refused for containing "User", although the case differs from the "USER" in the
  // message.
  const auto refused = Put("/api/moderation/operator/name", {{"name", "SuperUser"}});
  EXPECT_EQ(refused.status, 422);
  EXPECT_EQ(refused.json()["error"], "You Can Not Set An Opetator Name using the name \"USER\"");
  // The answer carries the name in force, still empty because none was accepted yet.
  EXPECT_EQ(refused.json()["name"], "");
  const auto accepted = Put("/api/moderation/operator/name", {{"name", "DJ Mike"}});
  EXPECT_EQ(accepted.status, 200);
  EXPECT_EQ(accepted.json()["name"], "DJ Mike");
}

TEST_F(ModerationRoutesTest, ExportHistoryDownloadsTheLinesUnderTheChosenNamePlusTxt) {
  // The log is written on the loop's thread, since the client's calls come from the test's own
  // thread.
  harness_.on_loop([&] {
    tc_.logs().WriteMessageLog("Bob: hello - 21:05");
    tc_.logs().WriteMessageLog("Ann: hi - 21:06");
  });
  const auto download = client_.get("/api/moderation/history/export?name=history.txt");
  EXPECT_EQ(download.status, 200);
  // The last line is ended by CR LF as well.
  EXPECT_EQ(download.body, "Bob: hello - 21:05\r\nAnn: hi - 21:06\r\n");
  EXPECT_NE(download.header("Content-Disposition").find("filename=\"history.txt.txt\""), std::string::npos);
}

// Covers the default name, the ".txt" that is added even to a name already ending in it, and the
// removal of separators, quotes and control characters: "../../etc/passwd" loses its three slashes
// and keeps its dots. A name of ".." alone counts as blank.
TEST(HistoryExportTest, FileNameIsTheChosenNameMadeSafePlusTxt) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "ZEB_Mobile_Msg_History.txt"},
      {"ZEB_Mobile_Msg_History", "ZEB_Mobile_Msg_History.txt"},
      {"history.txt", "history.txt.txt"},
      {"../../etc/passwd", "....etcpasswd.txt"},
      {"a\"b\r\nc", "abc.txt"},
      {"..", "ZEB_Mobile_Msg_History.txt"},
  };
  for (const auto& [name, file] : cases) EXPECT_EQ(HistoryExportFileName(name), file) << name;
  // In the plain file name each byte outside ASCII becomes an underscore, so the two-byte "Ü"
  // gives "__"; the second form keeps the real name as percent-encoded UTF-8, where "Ü" is %C3%9C.
  EXPECT_EQ(AttachmentDisposition("Ünë.txt"),
            "attachment; filename=\"__n__.txt\"; filename*=UTF-8''%C3%9Cn%C3%AB.txt");
}

}  // namespace
}  // namespace zeb
