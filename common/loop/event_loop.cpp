/*
 * Hands a task to the loop thread and blocks the caller on a future until the task has run,
 * passing back what it threw.
 */
#include "common/loop/event_loop.h"

#include <exception>
#include <future>

namespace zeb {

void EventLoop::invoke_and_wait(Task task) {
  // Waiting here would block the very thread that has to run the posted task.
  if (on_loop_thread()) {
    task();
    return;
  }
  std::promise<void> done;
  auto finished = done.get_future();
  post([&task, &done] {
    try {
      task();
      done.set_value();
    } catch (...) {
      done.set_exception(std::current_exception());
    }
  });
  finished.get();
}

}  // namespace zeb
