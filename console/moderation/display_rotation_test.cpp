/*
 * Runs the display rotation on a virtual clock and checks what is on screen at which millisecond.
 * The fixture hooks a recording ScreenOutput into the console context. A typical test puts in rows
 * with Add, calls StartRotation, moves the clock with AdvanceTo and compares the recorded renders,
 * row states and displayed list. The times follow from two timers: the first output tick at 8000
 * ms starts the rotation timer, and later ticks start it again after each step.
 */
#include "console/moderation/display_rotation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "console/moderation/display_times.h"
#include "console/moderation/moderation.h"
#include "console/moderation/testing/message_rows.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

using testing::InsertMessage;
using testing::MessageRow;
using testing::StateOf;

// Records, at every render, when it happened, the template rendered and the
// screen list's first entry.
struct ScreenRecorder final : ScreenOutput {
  struct Render {
    long at_ms;
    std::string template_name;
    std::string first_msg;
  };
  ScreenRecorder(ConsoleContext& c, VirtualEventLoop& l) : ctx(c), loop(l) {}
  void UpdateHTML() override {
    // A failing render throws before it is recorded, so renders holds successes only and a retry
    // shows up as a first entry.
    if (failures > 0) {
      --failures;
      throw std::runtime_error("Cannot write the output page: disk full");
    }
    renders.push_back({static_cast<long>(loop.elapsed().count()), current, ctx.displayed.entry(1).Msg});
  }
  void SetCurrentTemplate(const std::string& stored_name) override { current = stored_name; }
  const std::string& CurrentTemplate() const override { return current; }

  ConsoleContext& ctx;
  VirtualEventLoop& loop;
  std::string current = "msg.htm";
  std::vector<Render> renders;
  int failures = 0;  // renders still to fail
};

class DisplayRotationTest : public ::testing::Test {
 protected:
  // Settings that DisplayRotation reads in its constructor have to be put in place through
  // prepare, since Moderation is built before the test body runs.
  explicit DisplayRotationTest(const std::function<void(const DataHome&)>& prepare = {})
      : tc_(prepare), screen_(tc_.ctx(), tc_.loop()) {
    tc_.ctx().with.output = &screen_;
    tc_.settings().style.MessageTemplate = "msg.htm";
    moderation_ = std::make_unique<Moderation>(tc_.ctx());
    moderation_->Install();
  }

  DisplayRotation& rotation() { return moderation_->rotation; }
  WallTime Now() { return tc_.loop().wall_now(); }
  // A row without a State waits as "Auth" and is not on the stack until it is authorised.
  std::int64_t Add(MessageRow row) {
    tc_.loop().advance(Millis(1));  // distinct arrival times
    return InsertMessage(tc_.db(), row, Now());
  }
  // Add moves the clock, so the start is noted: after three rows it is 3, and AdvanceTo(8000)
  // stops at loop time 8003.
  void StartRotation() {
    start_ms_ = tc_.loop().elapsed().count();
    rotation().Start();
  }
  // Advances the clock to ms after StartRotation().
  void AdvanceTo(long ms) { tc_.loop().advance(Millis(start_ms_ + ms) - tc_.loop().elapsed()); }
  // Renders after the first output tick's start-up render, timed from
  // StartRotation().
  std::vector<ScreenRecorder::Render> RotationRenders() const {
    std::vector<ScreenRecorder::Render> out;
    for (auto r : screen_.renders) {
      r.at_ms -= start_ms_;
      if (r.at_ms > DisplayRotation::kFirstOutputTick.count()) out.push_back(r);
    }
    return out;
  }

  // Declared first because screen_ and moderation_ refer into it; members are destroyed in reverse
  // order, so it outlives both.
  testing::TestConsole tc_;
  ScreenRecorder screen_;
  std::unique_ptr<Moderation> moderation_;
  long start_ms_ = 0;
};

TEST_F(DisplayRotationTest, MessagesAuthorisedTogetherReachTheScreenOnePerIntervalOldestFirst) {
  std::vector<std::int64_t> ids;
  for (const char* text : {"first", "second", "third"}) ids.push_back(Add({.Msg = text}));
  for (auto id : ids) ASSERT_EQ(moderation_->queue.Authorise(id), ModerationQueue::Outcome::kDone);

  StartRotation();
  AdvanceTo(40000);

  // The default interval position 1 is 5 s; the rotation starts at the
  // first output tick, 8 s after start.
  const auto renders = RotationRenders();
  ASSERT_EQ(renders.size(), 3u);
  EXPECT_EQ(renders[0].at_ms, 13000);
  EXPECT_EQ(renders[0].first_msg, "first");
  // The step at 13000 ms stops the rotation timer, and the output tick due in the same millisecond
  // starts it again. Were the output tick to run first, this would be 19000.
  EXPECT_EQ(renders[1].at_ms, 18000);
  EXPECT_EQ(renders[1].first_msg, "second");
  EXPECT_EQ(renders[2].at_ms, 23000);
  EXPECT_EQ(renders[2].first_msg, "third");
  EXPECT_EQ(tc_.ctx().displayed.entry(2).Msg, "second");
  EXPECT_EQ(tc_.ctx().displayed.entry(3).Msg, "first");
  for (auto id : ids) EXPECT_EQ(StateOf(tc_.db(), id), "Authorised");
}

// The clock stands still over the six steps, so ScreenEntryStamp gives the first the current time
// and each later one the newest stamp plus 1 ms. "newer 6" is then 5 ms ahead of the clock, and
// the late message heads the list only with a stamp 6 ms ahead.
TEST_F(DisplayRotationTest, MessageAuthorisedAfterNewerOnesHeadsTheScreenList) {
  const auto waited = Add({.Msg = "waited long"});
  for (int i = 1; i <= 6; ++i) Add({.Msg = "newer " + std::to_string(i), .State = "Stack"});
  // Steps within one millisecond of the clock still keep the order they ran in.
  for (int i = 0; i < 6; ++i) rotation().CheckAndUpdate();
  ASSERT_EQ(tc_.ctx().displayed.entry(1).Msg, "newer 6");

  ASSERT_EQ(moderation_->queue.Authorise(waited), ModerationQueue::Outcome::kDone);
  rotation().CheckAndUpdate();

  EXPECT_EQ(screen_.renders.back().first_msg, "waited long");
  const DisplayedMessages& list = tc_.ctx().displayed;
  for (int k = 2; k <= 6; ++k) EXPECT_EQ(list.entry(k).Msg, "newer " + std::to_string(8 - k)) << k;
  // The time stays as the guest sent it.
  EXPECT_EQ(list.entry(1).Time, MessageRow{}.Time);
}

// Rotation steps still run, the first at 13000 ms, but CheckAndUpdate returns on an empty stack
// before it renders.
TEST_F(DisplayRotationTest, EmptyStackRendersNothing) {
  StartRotation();
  AdvanceTo(60000);
  ASSERT_EQ(screen_.renders.size(), 1u);  // the start-up render of the first output tick
  EXPECT_EQ(screen_.renders[0].at_ms, 8000);
  EXPECT_TRUE(RotationRenders().empty());
  EXPECT_FALSE(rotation().UpDateHTMLNow());
}

// The exception skips the line that clears the render request, and the timer is started after the
// guarded block, so the request is still there at 9000 ms. No rotation step is due before 13000
// ms, so the one render is the retry.
TEST_F(DisplayRotationTest, AFailingRenderAtAnOutputTickIsLoggedAndTriedAgainAtTheNext) {
  screen_.failures = 1;
  StartRotation();
  AdvanceTo(8000);  // the first output tick: its render fails
  EXPECT_TRUE(rotation().output_timer().enabled());
  EXPECT_TRUE(screen_.renders.empty());
  AdvanceTo(8000 + DisplayRotation::kOutputTick.count());
  EXPECT_EQ(screen_.renders.size(), 1u);
  EXPECT_FALSE(rotation().UpDateHTMLNow());
  const auto errors = tc_.ErrorLogLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("OutputTimer - Cannot write the output page: disk full"), std::string::npos) << errors[0];
}

class ZeroIntervalTest : public DisplayRotationTest {
 protected:
  ZeroIntervalTest()
      : DisplayRotationTest([](const DataHome& home) {
          std::ofstream(home.zebconf_ini()) << "[SETUP]\r\nRunConf=0\r\nMSGInterval=0\r\n";
        }) {}
};

// The first step comes at 8000 + 500 ms and stops the rotation timer. That waits another 500 ms
// for the output tick at 9000, so steps are 1000 ms apart.
TEST_F(ZeroIntervalTest, StepsEvery500MsPlusTheWaitForTheOutputTick) {
  EXPECT_EQ(rotation().msg_interval().interval(), Millis(500));
  for (int i = 0; i < 4; ++i) Add({.Msg = "m" + std::to_string(i), .State = "Stack"});
  StartRotation();
  AdvanceTo(12000);
  std::vector<long> times;
  for (const auto& r : RotationRenders()) times.push_back(r.at_ms);
  EXPECT_EQ(times, (std::vector<long>{8500, 9500, 10500, 11500}));
}

// DeleteMsg clears all six entries before it refills four. Without the clearing, entry 5 would
// keep "shown 1" and entry 6 "stale".
TEST_F(DisplayRotationTest, DeleteMsgRefillsTheListAndEmptiesTheEntriesPastTheLastRow) {
  ASSERT_EQ(tc_.ctx().DisplayCount, 6);
  std::vector<std::int64_t> ids;
  for (int i = 1; i <= 5; ++i) ids.push_back(Add({.Msg = "shown " + std::to_string(i), .State = "Authorised"}));
  rotation().FillDisplayList();
  tc_.ctx().displayed.entry(6).Msg = "stale";  // left by an earlier, longer list

  ASSERT_TRUE(rotation().DeleteMsg(ids[2]));

  const DisplayedMessages& list = tc_.ctx().displayed;
  EXPECT_EQ(list.entry(1).Msg, "shown 5");
  EXPECT_EQ(list.entry(2).Msg, "shown 4");
  EXPECT_EQ(list.entry(3).Msg, "shown 2");
  EXPECT_EQ(list.entry(4).Msg, "shown 1");
  for (int k : {5, 6}) {
    EXPECT_EQ(list.entry(k).Msg, "") << k;
    EXPECT_EQ(list.entry(k).id, "") << k;
  }
  EXPECT_EQ(StateOf(tc_.db(), ids[2]), "");
  ASSERT_EQ(screen_.renders.size(), 1u);
  EXPECT_EQ(screen_.renders[0].first_msg, "shown 5");
  // No message is taken from the stack to fill the gap.
  tc_.loop().run_pending();
  EXPECT_EQ(moderation_->counts.view().stack, 0);
}

// The delete statement asks for State 'Authorised' as well as the id, so both calls affect no row
// and DeleteMsg returns before it clears or renders.
TEST_F(DisplayRotationTest, DeleteMsgOfARowNotOnTheScreenListChangesNothing) {
  const auto waiting = Add({.Msg = "waiting"});
  EXPECT_FALSE(rotation().DeleteMsg(waiting));
  EXPECT_FALSE(rotation().DeleteMsg(9999));
  EXPECT_EQ(StateOf(tc_.db(), waiting), "Auth");
  EXPECT_TRUE(screen_.renders.empty());
}

// Sam takes entry 1 from Tom, so a null gender has to be written there as an empty string; Tom's
// row moves to entry 2 with his own.
TEST_F(DisplayRotationTest, MessageWithoutGenderDoesNotInheritThePreviousOccupantsGender) {
  Add({.User = "Tom", .Gender = "Male", .Msg = "from tom", .State = "Authorised"});
  rotation().FillDisplayList();
  ASSERT_EQ(tc_.ctx().displayed.entry(1).Gender, "Male");

  Add({.User = "Sam", .Msg = "from sam", .State = "Stack"});  // Gender null
  rotation().CheckAndUpdate();

  EXPECT_EQ(tc_.ctx().displayed.entry(1).Msg, "from sam");
  EXPECT_EQ(tc_.ctx().displayed.entry(1).Gender, "");
  EXPECT_EQ(tc_.ctx().displayed.entry(2).Gender, "Male");
}

TEST_F(DisplayRotationTest, FillDisplayListCopiesEveryField) {
  Add({.Number = "9-9", .UserID = "42", .User = "Ann", .Gender = "Female", .Msg = "hi", .Time = "t1",
       .State = "Authorised", .ActiveChatUser = true, .BubbleTracker = 1});
  rotation().FillDisplayList();
  const TMessages& e = tc_.ctx().displayed.entry(1);
  EXPECT_EQ(e.Number, "9-9");
  EXPECT_EQ(e.UserID, "42");
  EXPECT_EQ(e.User, "Ann");
  EXPECT_EQ(e.Gender, "Female");
  EXPECT_EQ(e.Time, "t1");
  EXPECT_TRUE(e.ActiveChatUser);
  EXPECT_EQ(e.BubbleTracker, 1);
}

// ShowTimedScreen stops both timers and lends the output timer to the display time, so no step can
// run until it fires. That tick restores the 1000 ms interval, starts the rotation and renders the
// message template.
TEST_F(DisplayRotationTest, TimedScreenOfTenMinutesHoldsTheRotation) {
  const auto queued = Add({.Msg = "queued", .State = "Stack"});
  rotation().SetQuickDisplayTime(8);  // "10 Mins"
  ASSERT_EQ(rotation().QuickDisplayTime(), Millis(600000));
  StartRotation();
  AdvanceTo(8000);  // first output tick: the rotation runs
  ASSERT_TRUE(rotation().msg_interval().enabled());

  // Loop time, to match the recorder: the one Add makes it 8001, so the message template is due
  // back at 608001.
  const long shown_at = tc_.loop().elapsed().count();
  rotation().ShowTimedScreen("vote.htm", rotation().QuickDisplayTime());
  ASSERT_EQ(screen_.renders.back().template_name, "vote.htm");
  EXPECT_EQ(screen_.CurrentTemplate(), "msg.htm");
  EXPECT_TRUE(rotation().UpDateHTMLNow());

  tc_.loop().advance(Millis(600000 - 1));
  EXPECT_FALSE(rotation().msg_interval().enabled());
  EXPECT_EQ(StateOf(tc_.db(), queued), "Stack");
  EXPECT_EQ(screen_.renders.back().template_name, "vote.htm");

  tc_.loop().advance(Millis(1));  // the display time has passed
  EXPECT_EQ(screen_.renders.back().at_ms, shown_at + 600000);
  EXPECT_EQ(screen_.renders.back().template_name, "msg.htm");
  EXPECT_TRUE(rotation().msg_interval().enabled());
  EXPECT_EQ(rotation().output_timer().interval(), DisplayRotation::kOutputTick);

  tc_.loop().advance(Millis(5000));
  EXPECT_EQ(StateOf(tc_.db(), queued), "Authorised");
}

// StartRotationIfStopped starts the rotation timer alone and leaves the output timer on its ten
// minutes, so the step comes one interval (5 s) after the message arrives.
TEST_F(DisplayRotationTest, MessageArrivingDuringATimedScreenRestartsTheRotation) {
  StartRotation();
  AdvanceTo(8000);
  rotation().ShowTimedScreen("photo.htm", Millis(600000));
  ASSERT_FALSE(rotation().msg_interval().enabled());

  const auto arrived = Add({.Msg = "new one", .State = "Stack"});
  tc_.ctx().with.rotation->StartRotationIfStopped();  // what the intake does
  EXPECT_TRUE(rotation().msg_interval().enabled());

  tc_.loop().advance(Millis(5000));
  EXPECT_EQ(StateOf(tc_.db(), arrived), "Authorised");
  // The rotation step renders the message template: the timed screen ends early.
  EXPECT_EQ(screen_.renders.back().template_name, "msg.htm");
  EXPECT_EQ(screen_.renders.back().first_msg, "new one");
}

// MayRotate is false, so Start returns before it arms the output timer or asks for a render.
TEST_F(DisplayRotationTest, RotationStaysOffWhenATemplateWasMissing) {
  tc_.ctx().templates_missing = true;
  Add({.State = "Stack"});
  rotation().Start();
  rotation().StartRotationIfStopped();
  tc_.loop().advance(Millis(60000));
  EXPECT_FALSE(rotation().msg_interval().enabled());
  EXPECT_TRUE(screen_.renders.empty());
}

// The texts are matched letter for letter, odd spelling included. The 13000 ms are the first
// output tick at 8000 plus one default interval of 5000, enough for one step.
TEST(DisplayRotationLogTest, EventLogTextsOfARotationStep) {
  testing::TestConsole logged([](const DataHome& home) {
    std::ofstream(home.zebconf_ini()) << "[SETUP]\r\nRunConf=0\r\nEventLog=1\r\n";
  });
  Moderation m(logged.ctx());
  m.Install();
  InsertMessage(logged.db(), {.State = "Stack"}, logged.loop().wall_now());
  m.rotation.Start();
  logged.loop().advance(Millis(13000));

  // Entries of one millisecond share a key, so each tick leaves its last one.
  std::ifstream in(logged.logs().event_log_path());
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* text : {"UpDateHTMLNow - Set FALSE by OutputTimerimer (2)", "CheckAndUpdate - Calling UpdateHTML "})
    EXPECT_NE(log.find(text), std::string::npos) << text;
}

// Each setter checks the position before it writes, so a refused one changes neither the file nor
// the settings.
TEST_F(DisplayRotationTest, PickersStoreTheirPositionsAndTakeEffectAtOnce) {
  rotation().SetMessageInterval(2);  // "10"
  EXPECT_EQ(rotation().msg_interval().interval(), Millis(10000));
  EXPECT_TRUE(rotation().msg_interval().enabled());
  EXPECT_EQ(tc_.ctx().zebconf.read_int("SETUP", "MSGInterval", -1), 2);

  rotation().SetDisplayCount(9);
  EXPECT_EQ(tc_.ctx().DisplayCount, 10);
  EXPECT_EQ(tc_.ctx().zebconf.read_int("SETUP", "NumberDisplayedMSG", -1), 9);
  // The display queries keep the start-up N until the next start.
  EXPECT_EQ(rotation().query_count(), 6);

  EXPECT_THROW(rotation().SetMessageInterval(13), std::out_of_range);
  EXPECT_THROW(rotation().SetDisplayCount(200), std::out_of_range);
  EXPECT_THROW(rotation().SetQuickDisplayTime(9), std::out_of_range);
}

// These functions fall back where the setters throw: an interval position off the list gives 5000
// ms, and a missing or unknown quick display position gives 30000 ms.
TEST(DisplayTimesTest, IntervalAndQuickDisplayTimeByPosition) {
  const std::vector<std::pair<int, long>> intervals = {{0, 500}, {1, 5000}, {2, 10000}, {12, 60000}, {13, 5000}, {-1, 5000}};
  for (const auto& [position, ms] : intervals) EXPECT_EQ(MessageDisplayInterval(position), Millis(ms)) << position;
  EXPECT_EQ(QuickDisplayTimeAt(std::nullopt), Millis(30000));
  EXPECT_EQ(QuickDisplayTimeAt(0), Millis(10000));
  EXPECT_EQ(QuickDisplayTimeAt(3), Millis(60000));
  EXPECT_EQ(QuickDisplayTimeAt(8), Millis(600000));
  EXPECT_EQ(QuickDisplayTimeAt(9), Millis(30000));
}

}  // namespace
}  // namespace zeb
