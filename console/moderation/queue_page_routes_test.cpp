/*
 * Drives the queue routes over HTTP against a running server and compares the answers with rows
 * written straight into the test's database. The tests cover reading a queue page by page, refused
 * parameters, the difference between two versions, and the reset answer. Rows are added through
 * Add and answers fetched through Get, which also fails the test on any status but 200. Tests that
 * ask for changes first read a page, because its version is the starting point for since.
 */
#include <gtest/gtest.h>

#include "console/moderation/queue_changes.h"
#include "console/moderation/testing/message_rows.h"
#include "console/moderation/testing/moderation_routes_fixture.h"

namespace zeb {
namespace {

using nlohmann::json;
using testing::InsertMessage;

std::vector<std::int64_t> Ids(const json& rows) {
  std::vector<std::int64_t> ids;
  for (const json& row : rows) ids.push_back(row["id"].get<std::int64_t>());
  return ids;
}

class QueuePageRoutesTest : public testing::ModerationRoutesFixture {
 protected:
  // The default state puts the row in the awaiting queue; "Stack" puts it on the stack. The
  // returned ids are what the tests compare with the answers.
  std::int64_t Add(const std::string& msg, const char* state = "Auth") {
    return InsertMessage(tc_.db(), {.Msg = msg, .State = state}, tc_.loop().wall_now());
  }
  json Get(const std::string& target) {
    const auto response = client_.get(target);
    EXPECT_EQ(response.status, 200) << target << ": " << response.body;
    return response.json();
  }
};

TEST_F(QueuePageRoutesTest, AQueueIsReadAPageAtATimeOldestFirst) {
  std::vector<std::int64_t> waiting;
  for (int i = 0; i < 250; ++i) {
    waiting.push_back(Add("m" + std::to_string(i)));
    // Runs for i = 0, 50, 100, 150 and 200, so five stack rows lie between the awaiting ones. The
    // awaiting ids therefore have gaps, and a page that ignored the state would show up as a wrong
    // id list.
    if (i % 50 == 0) Add("on the stack", "Stack");
  }

  const json first = Get("/api/moderation/awaiting");
  ASSERT_EQ(first["rows"].size(), 100u);
  EXPECT_EQ(first["rows"][0]["msg"], "m0");
  EXPECT_EQ(first["rows"][0]["user"], "Bob");
  EXPECT_EQ(first["rows"][0]["time"], "07/03/2014 21:05:00");
  EXPECT_TRUE(first["more"]);

  std::vector<std::int64_t> read = Ids(first["rows"]);
  json page = first;
  while (page["more"]) {
    // The last id read is the cursor. With 100 of 250 rows read, three more pages follow, of 70,
    // 70 and 10 rows, and the last one says there are no more.
    page = Get("/api/moderation/awaiting?after=" + std::to_string(read.back()) + "&limit=70");
    for (std::int64_t id : Ids(page["rows"])) read.push_back(id);
  }
  EXPECT_EQ(read, waiting);
  EXPECT_EQ(Get("/api/moderation/stack")["rows"].size(), 5u);
  EXPECT_FALSE(Get("/api/moderation/stack")["more"]);
}

TEST_F(QueuePageRoutesTest, ParametersOutsideTheirRangeAreRefused) {
  // 0 and 501 lie just outside the limit's range of 1 to 500. "-1" parses but is below the
  // minimum, "ten" doesn't parse, and "1x" parses only in part.
  for (const char* target : {"/api/moderation/awaiting?limit=0", "/api/moderation/awaiting?limit=501",
                             "/api/moderation/stack?after=-1", "/api/moderation/stack?after=ten",
                             "/api/moderation/awaiting/changes?since=1x"}) {
    const auto response = client_.get(target);
    EXPECT_EQ(response.status, 400) << target;
    EXPECT_NE(response.body.find("must be a whole number"), std::string::npos) << response.body;
  }
}

TEST_F(QueuePageRoutesTest, ChangesCarryOnlyTheRowsThatChanged) {
  Add("unchanged");
  const std::int64_t edited = Add("helo");
  const std::int64_t authorised = Add("to the stack");
  const json awaiting = Get("/api/moderation/awaiting");
  const json stack = Get("/api/moderation/stack");

  const std::int64_t arrived = Add("new arrival");
  // Written with plain SQL, not through the queue's methods, so the change must be noticed from
  // the database itself.
  tc_.db().execute("UPDATE Messages SET Msg = 'hello' WHERE id = ?", edited);
  ASSERT_EQ(moderation_->queue.Authorise(authorised), ModerationQueue::Outcome::kDone);

  const json changes = Get("/api/moderation/awaiting/changes?since=" + to_string(awaiting["version"]));
  // "unchanged" must not appear. The edited row comes first because it was inserted earlier and so
  // has the lower id.
  EXPECT_EQ(Ids(changes["rows"]), (std::vector<std::int64_t>{edited, arrived}));
  EXPECT_EQ(changes["rows"][0]["msg"], "hello");
  // One move shows up twice: as a removed id in the awaiting queue and as a row in the stack
  // below.
  EXPECT_EQ(changes["removed"], json::array({authorised}));
  EXPECT_GT(changes["version"], awaiting["version"]);

  // The stack is asked with the version from its own page, since each queue has its own change
  // log.
  const json stacked = Get("/api/moderation/stack/changes?since=" + to_string(stack["version"]));
  EXPECT_EQ(Ids(stacked["rows"]), std::vector<std::int64_t>{authorised});
  EXPECT_TRUE(stacked["removed"].empty());

  // Asking again with the version just received must give nothing, or a client would process the
  // same changes on every poll.
  const json none = Get("/api/moderation/awaiting/changes?since=" + to_string(changes["version"]));
  EXPECT_TRUE(none["rows"].empty());
  EXPECT_TRUE(none["removed"].empty());
}

TEST_F(QueuePageRoutesTest, APageTooFarBehindOrFromAnotherRunStartsAgain) {
  const json awaiting = Get("/api/moderation/awaiting");
  {
    Transaction burst(tc_.db());
    // The <= makes this kKept + 1 inserts, one more than kKept, so the changes since the version
    // read above can no longer be told in full.
    for (std::size_t i = 0; i <= QueueChangeLog::kKept; ++i) Add("burst");
    burst.commit();
  }
  const json behind = Get("/api/moderation/awaiting/changes?since=" + to_string(awaiting["version"]));
  EXPECT_TRUE(behind["reset"]);
  EXPECT_FALSE(behind.contains("rows"));

  // A version far above what this console has reached, as a page left open from another run might
  // send. It must get a reset and not an empty list of changes.
  const json ahead = Get("/api/moderation/awaiting/changes?since=" + std::to_string(1'000'000));
  EXPECT_TRUE(ahead["reset"]);
}

}  // namespace
}  // namespace zeb
