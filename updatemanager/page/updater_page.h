// The update manager's window for its web page: the memo, status bar,
// progress bar, the update list, the question box and the unpacking window,
// kept on the loop thread. The check itself runs on a worker thread (it
// downloads and unpacks); everything it shows is handed over to the loop,
// and a question waits on the worker until the page answers it.
//
// REQUIRES: loop thread for every member function.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/loop/event_loop.h"
#include "toolshell/alerts.h"
#include "common/loop/hand_over_worker.h"
#include "updatemanager/engine/console_close.h"
#include "updatemanager/engine/update_manager.h"

namespace zeb {

// A page request that cannot be done now; what() is for the operator.
class UpdaterPageRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct UpdaterWindow {
  std::vector<std::string> memo;
  std::string status;
  long long progress = 0, progress_max = 0;  // progress_max 0: size unknown
  bool progress_enabled = true;              // "Disable progress bar" unchecked
  bool busy = false;                         // a check or a list read runs
  bool checking = false;                     // "Check for Updates" runs
  struct Unpacking {
    bool shown = false;
    int overall = 0;
    std::string file;
    int file_percent = 0;
  } unpacking;
  struct Question {
    std::int64_t id = 0;
    std::string text;
  };
  std::optional<Question> question;
  // The updates of the server's list not yet installed, as last read.
  enum class ListState { kReading, kRead, kFailed };
  ListState list_state = ListState::kReading;
  std::vector<PublishedUpdate> pending;
};

class UpdaterPage {
 public:
  // changed: runs on the loop thread after every change of the window.
  UpdaterPage(EventLoop& loop, std::shared_ptr<UpdateManager> manager, ConsoleCloseOptions console_close,
              std::function<void()> changed);
  ~UpdaterPage();
  UpdaterPage(const UpdaterPage&) = delete;
  UpdaterPage& operator=(const UpdaterPage&) = delete;

  // The program's start: a running console is asked to close, then the
  // update list is read for the page's list.
  void Start();
  // "Check for Updates". Throws UpdaterPageRefusal while one runs.
  void Check(bool progress_enabled);
  // The answer to the open question. Throws UpdaterPageRefusal when that
  // question is no longer open.
  void Answer(std::int64_t question_id, bool yes);
  // "Cancel" of the unpacking window: ends the update in progress.
  void Cancel();

  const UpdaterWindow& window() const { return window_; }
  const Alerts& alerts() const { return alerts_; }

 private:
  class WorkerView;
  friend class WorkerView;
  using Job = std::function<void(UpdateManager&, UpdaterView&)>;
  void Run(Job job, bool checking);
  void Changed() { changed_(); }

  EventLoop& loop_;
  std::shared_ptr<UpdateManager> manager_;
  ConsoleCloseOptions console_close_;
  std::function<void()> changed_;
  UpdaterWindow window_;
  Alerts alerts_;
  std::optional<std::promise<bool>> answer_;
  std::int64_t next_question_ = 1;
  std::unique_ptr<HandOverWorker> worker_;
};

}  // namespace zeb
