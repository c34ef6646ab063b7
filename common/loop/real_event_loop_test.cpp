/*
 * Checks that run() outlives what handlers throw. Each test queues failing tasks ahead of one that
 * calls quit(), so a return from run() with later_ran set proves that the loop went on.
 */
#include "common/loop/real_event_loop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zeb {
namespace {

TEST(RealEventLoopTest, AThrowingHandlerIsReportedAndTheLoopGoesOn) {
  RealEventLoop loop;
  std::vector<std::string> reports;
  loop.set_error_reporter([&](std::string_view text) { reports.emplace_back(text); });
  bool later_ran = false;
  loop.post([] { throw std::runtime_error("disk full"); });
  // An int is no std::exception, so it reaches the catch-all branch and is reported as "unknown
  // error".
  loop.post([] { throw 7; });
  loop.post([&] {
    later_ran = true;
    loop.quit();
  });
  loop.run();
  EXPECT_TRUE(later_ran);
  EXPECT_EQ(reports, (std::vector<std::string>{"disk full", "unknown error"}));
}

TEST(RealEventLoopTest, AThrowingReporterDoesNotEndTheLoop) {
  RealEventLoop loop;
  // report() swallows this and writes "tick failed" to standard error instead.
  loop.set_error_reporter([](std::string_view) { throw std::runtime_error("log failed"); });
  bool later_ran = false;
  loop.post([] { throw std::runtime_error("tick failed"); });
  loop.post([&] {
    later_ran = true;
    loop.quit();
  });
  loop.run();
  EXPECT_TRUE(later_ran);
}

}  // namespace
}  // namespace zeb
