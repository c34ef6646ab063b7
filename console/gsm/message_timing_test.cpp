// The GSM log's timings: from the notice (or the poll's start) to the read,
// the stored row and the first render showing the message.
#include "console/gsm/message_timing.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

using namespace std::chrono_literals;

TEST(MessageTimingTest, TimesEachMessageFromTheNoticeThatAskedForTheRead) {
  MessageTiming timing;
  const MessageTiming::Clock::time_point t0{};
  timing.NoticeSeen(t0);
  timing.NoticeSeen(t0 + 5ms);  // one burst: timed from its first notice
  timing.PollStarted(t0 + 20ms);
  timing.Read(t0 + 80ms);
  EXPECT_EQ(timing.Stored(41, t0 + 95ms), "Message timing - read 80 ms, stored 95 ms after the notice (id 41)");
  timing.Read(t0 + 100ms);
  EXPECT_EQ(timing.Stored(std::nullopt, t0 + 104ms),
            "Message timing - read 100 ms, stored 104 ms after the notice (no screen message)");

  DisplayedMessages screen;
  screen.entry(1).id = "40";
  EXPECT_TRUE(timing.Rendered(screen, 6, t0 + 300ms).empty());
  screen.entry(1).id = "41";
  screen.entry(2).id = "40";
  EXPECT_EQ(timing.Rendered(screen, 6, t0 + 700ms),
            std::vector<std::string>{"Message timing - id 41 on screen 700 ms after the notice"});
  // Noted once: a later render that still shows it says nothing.
  EXPECT_TRUE(timing.Rendered(screen, 6, t0 + 1700ms).empty());

  // A poll without a notice is timed from its start.
  timing.PollStarted(t0 + 2000ms);
  timing.Read(t0 + 2050ms);
  EXPECT_EQ(timing.Stored(42, t0 + 2060ms), "Message timing - read 50 ms, stored 60 ms after the poll began (id 42)");
}

}  // namespace
}  // namespace zeb
