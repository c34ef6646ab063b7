// The crowd on the real virtual modem (gammu's dummy phone), through the
// test phone, on the virtual clock.
#include "console/crowd/crowd.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "common/db/testing/temp_folder.h"
#include "common/modem/gammu_modem.h"
#include "common/text/date_format.h"
#include "console/gsm/gsm_link.h"
#include "console/gsm/test_phone.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

using namespace std::chrono_literals;

// Every draw takes the value the test sets (modulo the choices).
class FixedRandom final : public RandomSource {
 public:
  // With value 7 and five choices the draw gives 2. The bound must not be 0, as the remainder
  // would then divide by zero.
  std::uint32_t Uniform(std::uint32_t upper_bound) override { return value % upper_bound; }
  std::uint32_t value = 0;
};

// The tests count on this order: a draw of 1 picks the vote line. The CR LF endings also exercise
// the parser's trimming.
constexpr const char* kTexts =
    "; notes are skipped\r\n"
    "[greetings]\r\n"
    "Hello from table 4!\r\n"
    "\r\n"
    "[votes]\r\n"
    "vote {letter}\r\n"
    "[campaigns]\r\n"
    "{tag}\r\n"
    "{join} {group}\r\n"
    "[screen names]\r\n"
    "name {name}\r\n"
    "[names]\r\n"
    "Sam\r\n";

// The callbacks capture this, so the order of the fields matters: handed_ stands before link_, and
// phone_, random_ and topics_ before crowd_, so that each outlives what uses it.
class CrowdTest : public ::testing::Test {
 protected:
  CrowdTest()
      : link_(console_.ctx(), gammu_modem_factory(console_.home().root(), [] { return MakeLocalTime(2014, 3, 7, 21, 5); }),
              [this](const std::string& sender, const std::string& text, const std::string&) {
                handed_.emplace_back(sender, text);
              }),
        phone_(console_.ctx(), link_, VirtualModemFolder::default_root(console_.home().root())),
        crowd_(console_.ctx(), random_,
               CrowdHooks{.available = [this] { return phone_.available(); },
                          .send_sms = [this](const std::string& n, const std::string& t) { phone_.ReceiveSms(n, t); },
                          .topics = [this] { return topics_; }},
               console_.home().conf() / "crowd.txt") {
    link_.set_serial({std::string(kVirtualPort), 115200, 8, "N", "1"});
    testing::PutFile(console_.home().conf() / "crowd.txt", kTexts);
  }

  // Gives 200 when nothing is thrown; an exception other than CrowdError passes through and fails
  // the test.
  int StatusOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const CrowdError& e) {
      return e.status();
    }
    return 200;
  }

  testing::TestConsole console_;
  std::vector<std::pair<std::string, std::string>> handed_;
  GsmLink link_;
  TestPhone phone_;
  FixedRandom random_;
  CrowdTopics topics_;
  Crowd crowd_;
};

TEST_F(CrowdTest, TextsAtItsRateThroughTheTestPhoneUntilStopped) {
  crowd_.Start(3, 120);  // one SMS every half second
  // At 120 a minute each 500 ms step of the virtual clock brings one SMS; value goes from 0 to 9
  // so that the draws differ.
  for (int i = 0; i < 10; ++i) {
    random_.value = i;
    console_.loop().advance(500ms);
  }
  // The tick starts a poll whose worker runs on its own thread, so the loop has to run until it
  // ends. Waiting for modem_busy() to clear as well lets the worker finish its deletes after the
  // last hand-over.
  link_.GetTxtTimerTimer();
  ASSERT_TRUE(console_.loop().run_until([&] { return !link_.modem_busy() && handed_.size() == 10u; }));
  EXPECT_EQ(crowd_.sent(), 10);
  const std::set<std::string> guests{"+447700900100", "+447700900101", "+447700900102"};
  for (const auto& [number, text] : handed_) {
    EXPECT_TRUE(guests.contains(number)) << number;
    EXPECT_TRUE(text == "Hello from table 4!" || text == "name Sam") << text;  // nothing left to fill the rest
  }
  EXPECT_TRUE(console_.notifier().Saw("crowd"));

  crowd_.Stop();
  EXPECT_FALSE(crowd_.running());
  // Five seconds at the old rate would bring ten more SMS.
  console_.loop().advance(5000ms);
  EXPECT_EQ(crowd_.sent(), 10);
}

TEST_F(CrowdTest, FillsItsTextsFromTheNightAsItStands) {
  // Start loads the texts and they remain after Stop, so DrawText can be called with no crowd
  // running.
  crowd_.Start(1, 60);
  crowd_.Stop();
  const CrowdTopics night{.vote_letters = {'A', 'B'}, .tags = {"castPIZZA"}, .join_keyword = "JoinGroup",
                          .groups = {"Hens"}};
  const CrowdTopics quiet;  // no vote, no campaign, no group: only what needs nothing
  // The value picks among the usable texts, then among what fills them: for night, 1 % 5 is the
  // vote line and 1 % 2 the letter B. For quiet two texts are usable, so 2 % 2 is the greeting
  // again.
  const std::vector<std::tuple<const CrowdTopics*, std::uint32_t, std::string>> cases{
      {&night, 0, "Hello from table 4!"}, {&night, 1, "vote B"},   {&night, 2, "castPIZZA"},
      {&night, 3, "JoinGroup Hens"},      {&night, 4, "name Sam"}, {&quiet, 0, "Hello from table 4!"},
      {&quiet, 1, "name Sam"},            {&quiet, 2, "Hello from table 4!"}};
  for (const auto& [topics, value, text] : cases) {
    random_.value = value;
    EXPECT_EQ(crowd_.DrawText(*topics), text) << value;
  }
}

TEST_F(CrowdTest, RefusesWhatItCannotDo) {
  for (const auto& [guests, per_minute] : std::vector<std::pair<int, int>>{
           {0, 30}, {Crowd::kMaxGuests + 1, 30}, {10, 0}, {10, Crowd::kMaxPerMinute + 1}}) {
    const int g = guests, rate = per_minute;  // a lambda may not capture a structured binding (clang 14)
    EXPECT_EQ(StatusOf([&] { crowd_.Start(g, rate); }), 400) << g << " / " << rate;
  }
  testing::PutFile(console_.home().conf() / "crowd.txt", "; only notes\r\n[greetings]\r\n");
  EXPECT_EQ(StatusOf([&] { crowd_.Start(10, 30); }), 400);

  // The file still has no texts, so 409 instead of 400 shows that availability is decided first.
  link_.set_serial({"/dev/ttyUSB0", 115200, 8, "N", "1"});
  EXPECT_EQ(StatusOf([&] { crowd_.Start(10, 30); }), 409);
  EXPECT_FALSE(crowd_.running());
}

TEST_F(CrowdTest, StopsByItselfWhenTheVirtualModemIsNoLongerInUse) {
  crowd_.Start(5, 60);
  link_.set_serial({"/dev/ttyUSB0", 115200, 8, "N", "1"});
  // At 60 a minute the first SMS would be due by now; sent() staying 0 shows that availability is
  // checked before sending.
  console_.loop().advance(1000ms);
  EXPECT_FALSE(crowd_.running());
  EXPECT_EQ(crowd_.sent(), 0);
  EXPECT_FALSE(crowd_.stopped_because().empty());
}

}  // namespace
}  // namespace zeb
