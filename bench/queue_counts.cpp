// RefreshCounts per second with a long night's queues: 2,000 messages
// waiting for authorisation, 500 on the stack and 20,000 already displayed,
// in a real database file. Every arriving SMS and every operator action
// calls RefreshCounts once, so its rate caps how fast the console keeps up.
#include <chrono>
#include <cstdio>

#include "console/moderation/moderation.h"
#include "console/moderation/testing/message_rows.h"
#include "console/testing/test_console.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAwaiting = 2'000;
constexpr int kStack = 500;
constexpr int kDisplayed = 20'000;
constexpr int kRefreshes = 200;

}  // namespace

int main() {
  using namespace zeb;
  testing::TestConsole console;
  Moderation moderation(console.ctx());
  moderation.Install();
  {
    Transaction fill(console.db());
    const auto add = [&](int n, const char* state) {
      for (int i = 0; i < n; ++i) {
        console.loop().advance(Millis(1));
        testing::InsertMessage(console.db(),
                               {.User = "Guest" + std::to_string(i),
                                .Msg = "Can we have some Oasis please DJ, it's been a long week",
                                .State = state},
                               console.loop().wall_now());
      }
    };
    add(kDisplayed, "Authorised");
    add(kStack, "Stack");
    add(kAwaiting, "Auth");
    fill.commit();
  }
  const auto start = Clock::now();
  for (int i = 0; i < kRefreshes; ++i) console.ctx().RefreshCounts();
  const double rate = kRefreshes / std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("RefreshCounts, %d awaiting + %d stack + %d displayed: %8.0f per second\n", kAwaiting, kStack,
              kDisplayed, rate);
  // A busy venue sends a few SMS a second; 50 refreshes a second leaves the
  // loop most of its time.
  std::printf("aim 50 refreshes/s:                                    %8.1fx\n", rate / 50);
  return moderation.counts.view().awaiting == kAwaiting ? 0 : 1;
}
