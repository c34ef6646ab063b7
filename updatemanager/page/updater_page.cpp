#include "updatemanager/page/updater_page.h"

#include "updatemanager/engine/update_texts.h"

namespace zeb {

namespace texts = update_texts;

// The window as the worker sees it: every call is handed over to the loop.
// It never throws into the engine (its calls come from inside libcurl's and
// libzip's callbacks): once the page has gone, the update in progress is
// cancelled, questions are answered No and nothing more is shown.
class UpdaterPage::WorkerView final : public UpdaterView {
 public:
  WorkerView(HandOverWorker::Channel& channel, UpdaterPage* page, UpdateManager& manager, bool quiet)
      : channel_(channel), page_(page), manager_(manager), quiet_(quiet) {}

  void ClearMemo() override {
    Show([](UpdaterPage& p) { p.window_.memo.clear(); });
  }
  void AddMemoLine(const std::string& line) override {
    Show([&line](UpdaterPage& p) { p.window_.memo.push_back(line); });
  }
  void ShowStatus(const std::string& text) override {
    Show([&text](UpdaterPage& p) { p.window_.status = text; });
  }
  void ShowMessage(const std::string& text) override {
    // A list read for the page's list has said why in the status bar; the
    // list itself says it could not be read.
    if (quiet_) return;
    Show([&text](UpdaterPage& p) {
      p.alerts_.Add(Alerts::Kind::Information, std::string(texts::kApplicationTitle), text);
    });
  }
  bool Confirm(const std::string& question) override {
    std::future<bool> answer;
    const bool asked = Show([&](UpdaterPage& p) {
      p.answer_.emplace();
      answer = p.answer_->get_future();
      p.window_.question = UpdaterWindow::Question{p.next_question_++, question};
    });
    if (!asked) return false;
    try {
      return answer.get();
    } catch (const std::future_error&) {  // the page has gone
      Abandon();
      return false;
    }
  }
  void SetProgress(long long position, long long maximum) override {
    // The page moves in steps of a thousandth; most of the download's
    // callbacks change nothing there.
    const long long step = maximum > 0 ? position * 1000 / maximum : position >> 16;
    if (step == last_step_ && maximum == last_max_) return;
    last_step_ = step;
    last_max_ = maximum;
    Show([position, maximum](UpdaterPage& p) {
      p.window_.progress = position;
      p.window_.progress_max = maximum;
    });
  }
  void ShowUnpacking(bool shown) override {
    Show([shown](UpdaterPage& p) { p.window_.unpacking = {.shown = shown}; });
  }
  void SetUnpackProgress(int overall_percent, const std::string& file, int file_percent) override {
    Show([&](UpdaterPage& p) {
      p.window_.unpacking.overall = overall_percent;
      p.window_.unpacking.file = file;
      p.window_.unpacking.file_percent = file_percent;
    });
  }

 private:
  // False when the page has gone.
  bool Show(const std::function<void(UpdaterPage&)>& change) {
    if (abandoned_) return false;
    try {
      channel_.HandOver([&] {
        change(*page_);
        page_->Changed();
      });
      return true;
    } catch (const WorkerAbandoned&) {
      Abandon();
      return false;
    }
  }
  void Abandon() {
    abandoned_ = true;
    manager_.RequestCancel();
  }

  HandOverWorker::Channel& channel_;
  UpdaterPage* page_;  // touched only in steps run on the loop
  UpdateManager& manager_;
  bool quiet_;
  bool abandoned_ = false;
  long long last_step_ = -1, last_max_ = -1;
};

UpdaterPage::UpdaterPage(EventLoop& loop, std::shared_ptr<UpdateManager> manager, ConsoleCloseOptions console_close,
                         std::function<void()> changed)
    : loop_(loop), manager_(std::move(manager)), console_close_(console_close), changed_(std::move(changed)) {
  window_.progress_enabled = manager_->options().progress_enabled;
}

UpdaterPage::~UpdaterPage() {
  // A check still running ends at its next step. The worker is let go
  // first, so none of its later steps comes back here; then a question
  // open now is answered No by the broken promise.
  manager_->RequestCancel();
  worker_.reset();
  answer_.reset();
}

void UpdaterPage::Run(Job job, bool checking) {
  if (window_.busy) throw UpdaterPageRefusal("The update manager is busy; wait until the check has ended");
  window_.busy = true;
  window_.checking = checking;
  worker_ = std::make_unique<HandOverWorker>(loop_);
  // The worker shares the manager, so a worker left running at the
  // program's end never uses a manager that has gone.
  worker_->Start(
      [this, manager = manager_, job = std::move(job)](HandOverWorker::Channel& channel) {
        {
          WorkerView view(channel, this, *manager, false);
          job(*manager, view);
        }
        // Then the page's list is read again, its failure said only in the
        // status bar.
        WorkerView quiet(channel, this, *manager, true);
        const auto pending = manager->FetchPending(quiet);
        channel.HandOver([&] {
          window_.pending = pending.value_or(std::vector<PublishedUpdate>{});
          window_.list_state = pending ? UpdaterWindow::ListState::kRead : UpdaterWindow::ListState::kFailed;
        });
      },
      [this] {
        window_.busy = false;
        window_.checking = false;
        Changed();
      });
  Changed();
}

namespace {

// Asks a running console to close and waits; false, said on the view, when
// it is still running.
bool ConsoleClosed(UpdateManager& manager, UpdaterView& view, const ConsoleCloseOptions& options) {
  const ConsoleCloseResult closed = CloseRunningConsole(manager.home(), options);
  switch (closed.state) {
    case ConsoleCloseResult::State::kNotRunning:
      return true;
    case ConsoleCloseResult::State::kClosed:
      view.ShowStatus(std::string(texts::kConsoleClosed));
      return true;
    case ConsoleCloseResult::State::kFailed:
      view.ShowStatus(closed.error);
      view.ShowMessage(closed.error + std::string(texts::kCloseConsoleSuffix));
      return false;
  }
  return false;
}

}  // namespace

void UpdaterPage::Start() {
  manager_->Start();
  Run([options = console_close_](UpdateManager& manager,
                                 UpdaterView& view) { ConsoleClosed(manager, view, options); },
      false);
}

void UpdaterPage::Check(bool progress_enabled) {
  if (window_.busy) throw UpdaterPageRefusal("The update manager is busy; wait until the check has ended");
  window_.progress_enabled = progress_enabled;
  manager_->SetProgressEnabled(progress_enabled);
  // Nothing is installed under a console that is still running (one that
  // did not close at the start, or was started since).
  Run(
      [options = console_close_](UpdateManager& manager, UpdaterView& view) {
        if (ConsoleClosed(manager, view, options)) manager.Check(view);
      },
      true);
}

void UpdaterPage::Answer(std::int64_t question_id, bool yes) {
  if (!window_.question || window_.question->id != question_id || !answer_) {
    throw UpdaterPageRefusal("That question has already been answered");
  }
  window_.question.reset();
  answer_->set_value(yes);
  answer_.reset();
  Changed();
}

void UpdaterPage::Cancel() { manager_->RequestCancel(); }

}  // namespace zeb
