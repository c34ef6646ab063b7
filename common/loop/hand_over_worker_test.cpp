#include "common/loop/hand_over_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>

#include "common/loop/virtual_event_loop.h"

namespace zeb {
namespace {

// The console closing while a worker waits on its modem: the worker and the
// loop are gone when the modem answers. The worker must end by itself
// without running a step or touching either (the sanitizer build sees a
// use after free).
TEST(HandOverWorkerTest, WorkerAnsweredAfterItsOwnerAndTheLoopHaveGoneEndsWithoutAStep) {
  auto loop = std::make_unique<VirtualEventLoop>();
  auto worker = std::make_unique<HandOverWorker>(*loop);
  std::promise<void> modem_called, modem_answers;
  auto answer = modem_answers.get_future();
  std::promise<bool> abandoned;
  auto outcome = abandoned.get_future();
  std::atomic<bool> step_ran = false, end_notice_ran = false;
  worker->Start(
      [&](HandOverWorker::Channel& channel) {
        modem_called.set_value();
        answer.wait();  // the modem call
        try {
          channel.HandOver([&] { step_ran = true; });
          abandoned.set_value(false);
        } catch (const WorkerAbandoned&) {
          abandoned.set_value(true);
        }
      },
      [&] { end_notice_ran = true; });
  modem_called.get_future().wait();

  worker.reset();
  loop.reset();
  modem_answers.set_value();

  EXPECT_TRUE(outcome.get());
  EXPECT_FALSE(step_ran);
  EXPECT_FALSE(end_notice_ran);
}

// A step that throws on the loop reaches the worker, which goes on to its
// end notice: nothing escapes the worker thread.
TEST(HandOverWorkerTest, AThrowingStepReachesTheWorkerAndTheEndNoticeStillRuns) {
  VirtualEventLoop loop;
  HandOverWorker worker(loop);
  bool ended = false;
  std::atomic<bool> rethrown = false;
  worker.Start(
      [&](HandOverWorker::Channel& channel) {
        try {
          channel.HandOver([] { throw std::runtime_error("disk full"); });
        } catch (const std::runtime_error&) {
          rethrown = true;
          throw;  // and out of the body
        }
      },
      [&] { ended = true; });
  ASSERT_TRUE(loop.run_until([&] { return ended; }));
  worker.Join();
  EXPECT_TRUE(rethrown);
}

}  // namespace
}  // namespace zeb
