/*
 * Exercises the voting and draw routes from request to effect: a test client calls a harness
 * server whose handlers work on a VotingAndDraws built on a test console. Tests compare the JSON
 * answers and also look at the console's own options and sent messages. Status codes tell failures
 * apart: 422 for an operator refusal with its text, 400 for malformed input, 403 for a missing
 * right. State that no request here can set up is changed through harness_.on_loop.
 */
#include "console/voting/voting_routes.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/encoder/stored_text.h"
#include "console/server/testing/server_harness.h"
#include "console/testing/test_console.h"
#include "console/voting/voting_and_draws.h"
#include "console/voting/voting_texts.h"

namespace zeb {
namespace {

using nlohmann::json;

// Makes draws predictable: 0 picks the first candidate row and, as the code is 1 plus the random
// value, code 1.
class FixedRandom final : public RandomSource {
 public:
  std::uint32_t Uniform(std::uint32_t) override { return 0; }
};

// The engine's state belongs to the test's console; the server's loop thread
// touches it only while the test waits for the answer.
class VotingRoutesTest : public ::testing::Test {
 protected:
  VotingRoutesTest()
      : voting_(tc_.ctx(), std::make_unique<FixedRandom>()),
        harness_({}, [this](Router& router) { RegisterVotingRoutes(router, voting_); }),
        client_(harness_.client()) {}

  testing::TestResponse Put(const std::string& target, const json& body) {
    return client_.request(Method::Put, target, body.dump(), "application/json");
  }

  // The declaration order matters: voting_ takes its context from tc_, the routes are registered
  // with a reference to voting_, and client_ comes from harness_. Destruction runs the other way
  // round.
  testing::TestConsole tc_;
  VotingAndDraws voting_;
  testing::ServerHarness harness_;
  testing::TestHttpClient client_;
};

TEST_F(VotingRoutesTest, TheSetupRowRoundTripsAndRefusalsCarryTheConsolesText) {
  json answers = json::array({"Red", nullptr, "Green"});
  ASSERT_EQ(Put("/api/voting/setup", {{"question", "Colour?"}, {"answers", answers}}).status, 200);
  const json state = client_.get("/api/voting").json();
  EXPECT_EQ(state["question"], "Colour?");
  // Three answers were sent, yet the state lists 26, one for each letter; the null keeps its
  // place, so Green stays at index 2, letter C.
  ASSERT_EQ(state["answers"].size(), 26u);
  EXPECT_EQ(state["answers"][0], "Red");
  EXPECT_TRUE(state["answers"][1].is_null());
  EXPECT_EQ(state["answers"][2], "Green");
  EXPECT_EQ(state["results"]["labels"][0], "0%");
  EXPECT_FALSE(state["vote_set"]);

  const auto refused = client_.post("/api/voting/set", {{"template", ""}});
  EXPECT_EQ(refused.status, 422);
  EXPECT_EQ(refused.json()["error"], kSelectTemplate);
  EXPECT_EQ(client_.post("/api/voting/show", json::object()).json()["error"], kVotingNotSetUp);

  // Malformed input is no operator refusal and answers 400: a number in place of an answer text,
  // then 27 answers for 26 letters.
  EXPECT_EQ(Put("/api/voting/setup", {{"answers", json::array({1})}}).status, 400);
  EXPECT_EQ(Put("/api/voting/setup", {{"answers", json(std::vector<std::string>(27, "x"))}}).status, 400);
}

TEST_F(VotingRoutesTest, APictureMustComeFromThePictureFolders) {
  std::filesystem::create_directories(tc_.home().picture_messages());
  std::ofstream(tc_.home().picture_messages() / "band.jpg") << "jpeg";
  const json listed = client_.get("/api/voting/pictures").json()["folders"];
  ASSERT_GE(listed.size(), 1u);
  EXPECT_EQ(listed[0]["folder"], "Conf/Picture Messages");
  EXPECT_EQ(listed[0]["files"], json::array({"Conf/Picture Messages/band.jpg"}));

  EXPECT_EQ(client_.post("/api/voting/picture", {{"picture", "C"}, {"file", "Conf/Picture Messages/band.jpg"}}).status,
            200);
  // Letter C is index 2. The two requests after it fail for a file outside the picture folders and
  // for a letter that names no picture.
  EXPECT_EQ(client_.get("/api/voting").json()["pictures"][2]["file"], "Conf/Picture Messages/band.jpg");
  EXPECT_EQ(client_.post("/api/voting/picture", {{"picture", "C"}, {"file", "Data/zeb.db"}}).status, 400);
  EXPECT_EQ(client_.post("/api/voting/picture", {{"picture", "E"}, {"file", "Conf/Picture Messages/band.jpg"}}).status,
            400);
}

TEST_F(VotingRoutesTest, TheSystemOptionsNeedTheSystemRight) {
  EXPECT_EQ(client_.get("/api/voting/options").status, 403);
  EXPECT_EQ(Put("/api/voting/options/prize-sending", {{"enabled", true}}).status, 403);
  EXPECT_EQ(Put("/api/voting/options/vote-text", {{"text", "x"}}).status, 403);
  EXPECT_FALSE(tc_.options().EnablePrizeSending);
}

TEST_F(VotingRoutesTest, SendingChecksFirstAndQueuesOnlyWhenSure) {
  harness_.on_loop([&] { voting_.draws.SetPrizeSending(true); });
  EXPECT_EQ(client_.post("/api/draws/send", {{"confirm", "yes"}}).json()["error"], kSelectWinnerFirst);
  harness_.on_loop([&] {
    // The row goes straight into the table, so the session count is set by hand: PickVoteWinner
    // refuses on a zero count before it looks at the table.
    tc_.db().execute("INSERT INTO Votes (UserNumber, A) VALUES (?, 1)", EncodeStoredText("+447700900001"));
    tc_.ctx().counters.SessionVoteCount = 1;
  });
  EXPECT_EQ(client_.post("/api/draws/vote", {{"letter", nullptr}}).json()["error"], kNoWinningAnswer);
  EXPECT_EQ(client_.post("/api/draws/vote", {{"letter", "a"}}).status, 400);
  ASSERT_EQ(client_.post("/api/draws/vote", {{"letter", "A"}}).status, 200);
  const json draws = client_.get("/api/draws").json();
  EXPECT_TRUE(draws["winner"]);
  EXPECT_EQ(draws["vote"]["winners"].size(), 1u);

  EXPECT_EQ(client_.post("/api/draws/send", {{"confirm", "NO"}, {"message", "Well done"}}).json()["error"], kTypeYes);
  EXPECT_EQ(client_.post("/api/draws/send", {{"confirm", "Yes"}, {"message", "Well done"}}).status, 200);
  // Without sure the request passes the same checks but queues nothing.
  EXPECT_TRUE(tc_.sms.sent.empty());
  EXPECT_EQ(client_.post("/api/draws/send", {{"confirm", "Yes"}, {"message", "Well done"}, {"sure", true}}).status, 200);
  ASSERT_EQ(tc_.sms.sent.size(), 1u);
  EXPECT_TRUE(tc_.sms.sent[0].second.ends_with(" Well done 1"));
}

}  // namespace
}  // namespace zeb
