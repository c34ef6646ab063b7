/*
 * Turns a picked session or group into a list of stored numbers and drives a send over it. Send
 * records the run in the journal, copies it into run_ and calls StartRun, which gives a worker
 * thread copies of its own. WorkerHooks brings the worker's steps back to the loop thread, and
 * RunEnded settles counts, journal and log. Resume enters at StartRun with the kept run_.
 * resumable_ tells StartRun and RunEnded whether a failure belongs to a new run, whose journal
 * entry is dropped, or to a resumed one, whose entry stays. Start must come first, because it
 * opens the journal.
 */
#include "bulksender/engine/bulk_sender.h"

#include <algorithm>

#include "bulksender/engine/bulk_texts.h"
#include "common/db/db_time.h"
#include "common/files/file_io.h"
#include "common/settings/paths.h"
#include "common/text/date_format.h"

namespace zeb {
namespace {

namespace texts = bulk_texts;

// Falls back to the stored form when it cannot be turned into a number, so a note about a guest
// can still name the guest instead of throwing.
std::string RecipientNumberOrStored(const std::string& stored) {
  try {
    return RecipientNumber(stored);
  } catch (const std::exception&) {
    return stored;
  }
}

// A disabled search gives no range, so dates left in from and to do not narrow the selection.
std::optional<DateRange> RangeOf(const DateSearch& search) {
  if (!search.enabled) return std::nullopt;
  return DateRange{.field = search.field, .from = search.from, .to = search.to};
}

}  // namespace

// The run's hooks on the worker thread: every step is handed to the loop.
class BulkSender::WorkerHooks final : public SendRunHooks {
 public:
  WorkerHooks(BulkSender& owner, HandOverWorker::Channel& channel) : owner_(owner), channel_(channel) {}

  void Status(const std::string& text) override {
    channel_.HandOver([&] {
      owner_.view_.status = text;
      owner_.Changed();
    });
  }
  void Information(const ModemInformation& info) override {
    channel_.HandOver([&] {
      owner_.view_.modem = info;
      owner_.view_.signal = info.signal;
      owner_.Changed();
    });
  }
  // The answer comes back through a captured local, so this relies on HandOver returning after the
  // step has run. The same holds for Sending.
  bool AbortRequested() override {
    bool requested = false;
    channel_.HandOver([&] { requested = owner_.abort_requested_; });
    return requested;
  }
  // Returns whether the "sending" mark reached the journal. index is the position in the whole
  // run, not an offset from where a resume started, because the journal's rows are keyed by it.
  bool Sending(std::size_t index, const std::string& number, int signal) override {
    bool recorded = false;
    channel_.HandOver([&] {
      recorded = owner_.Journal([&](SendJournal& journal) { journal.MarkSending(index); });
      // Without the mark the view stays as it was; Journal has already raised the alert.
      if (!recorded) return;
      owner_.view_.signal = signal;
      owner_.view_.status = std::string(texts::kSendingTo) + number;
      // index counts from zero, so progress shows the recipients already dealt with: during the
      // third one it is 2.
      owner_.view_.progress = static_cast<int>(index);
      owner_.Changed();
    });
    return recorded;
  }
  void Sent(std::size_t index, const std::string& number, bool ok, const std::string& error) override {
    channel_.HandOver([&] {
      owner_.Journal([&](SendJournal& journal) { journal.MarkDone(index, ok, number, error); });
      // The counters go on from the values Send or Resume put in the view, so after a resume they
      // cover the whole run.
      ++(ok ? owner_.view_.sent : owner_.view_.failed);
      owner_.ShowCounts();
      owner_.Changed();
    });
  }

 private:
  BulkSender& owner_;
  HandOverWorker::Channel& channel_;
};

// options is moved into options_, and the members after it read options_.home. That depends on
// options_ being declared before them in the class.
BulkSender::BulkSender(EventLoop& loop, Database& db, BulkSenderOptions options, std::function<void()> changed)
    : loop_(loop),
      db_(db),
      options_(std::move(options)),
      changed_(std::move(changed)),
      zebconf_(DataHome(options_.home).zebconf_ini()),
      sessions_ini_(DataHome(options_.home).sessions_ini()),
      logs_(SendLogs::FolderIn(options_.home), options_.start) {
  view_.session_picker = texts::kSelectSession;
  view_.group_picker = texts::kSelectGroup;
  view_.numbers_found = std::string(texts::kNumbersFound) + "0";
}

// worker_ is the last member declared and so the first destroyed, while the journal, alerts and
// view its steps use still exist.
BulkSender::~BulkSender() = default;

void BulkSender::Start() {
  view_.sessions = SessionPickerItems(sessions_ini_);
  // The folder has to exist before the journal is opened in it: SQLite creates a missing file but
  // not a missing folder.
  logs_.PrepareFolder();
  // Without its journal the page still opens, and refuses to send.
  try {
    journal_ = std::make_unique<SendJournal>(logs_.folder());
  } catch (const std::exception& e) {
    alerts_.Add(Alerts::Kind::Error, std::string(texts::kComponentTitle),
                std::string(texts::kJournalFailed) + e.what());
  }
  TakeUnfinishedRun();
  view_.date_search.from = view_.date_search.to = Today();
  view_.groups = GroupNames(db_);
  Changed();
}

void BulkSender::RefreshLists() {
  view_.sessions = SessionPickerItems(sessions_ini_);
  view_.groups = GroupNames(db_);
  Changed();
}

void BulkSender::SelectSession(const std::string& session, const DateSearch& search) {
  if (view_.sending) throw BulkInputError(std::string(texts::kAlreadySending));
  // Read again before the check, so a session added since the last refresh is accepted.
  view_.sessions = SessionPickerItems(sessions_ini_);
  if (std::find(view_.sessions.begin(), view_.sessions.end(), session) == view_.sessions.end()) {
    throw BulkInputError(std::string(texts::kUnknownSession));
  }
  chosen_session_ = session;
  view_.session_picker = session;
  view_.date_search = search;
  selection_ = SessionRecipients(db_, session, RangeOf(search));
  const int count = static_cast<int>(selection_.size());
  view_.numbers_found = std::string(texts::kNumbersFound) + std::to_string(count);
  view_.send_enabled = count > 0;
  view_.progress_max = count;
  view_.message = count > 0 ? std::string(texts::kSessionMessage) : std::string();
  // Goes up even when the box is emptied, so the page can tell a fresh setting from text it
  // already has.
  ++view_.message_version;
  view_.status = std::string(texts::kNumberCount) + std::to_string(count);
  // The two pickers exclude each other: the last one used defines selection_, and the other goes
  // back to its prompt.
  view_.group_picker = texts::kSelectGroup;
  Changed();
}

// chosen_session_ outlives a later group pick, so updating the dates then replaces the group's
// members with that session's guests.
void BulkSender::UpdateDateSearch(const DateSearch& search) {
  if (chosen_session_.empty()) throw BulkInputError(std::string(texts::kNoSessionChosen));
  SelectSession(chosen_session_, search);
}

void BulkSender::SelectGroup(const std::string& group) {
  if (view_.sending) throw BulkInputError(std::string(texts::kAlreadySending));
  std::optional<std::vector<std::string>> members = GroupRecipients(db_, group);
  // No value means no such group and is refused; an existing group without members goes on with an
  // empty list.
  if (!members) throw BulkInputError(std::string(texts::kUnknownGroup));
  selection_ = std::move(*members);
  const int count = static_cast<int>(selection_.size());
  // A group without members sends nobody: its selection must not leave
  // "Send Message" enabled for the previous one's count.
  view_.send_enabled = count > 0;
  view_.numbers_found = std::string(texts::kNumbersFound) + std::to_string(count);
  // For an empty group the message box, its version and the progress range keep their earlier
  // values.
  if (count > 0) {
    view_.progress_max = count;
    view_.message = std::string(texts::kGroupMessagePrefix) + ReadLeaveKeyword(zebconf_) + " " + group +
                    std::string(texts::kGroupMessageSuffix);
    ++view_.message_version;
  }
  view_.group_picker = group;
  view_.status = std::string(texts::kNumberCount) + std::to_string(count);
  view_.session_picker = texts::kSelectSession;
  Changed();
}

// Fills run_ as an abort would have left it, so Resume needs no separate path for a run found at
// start. A journal error or a finished journal leaves the state untouched.
void BulkSender::TakeUnfinishedRun() {
  std::optional<UnfinishedRun> unfinished;
  if (!Journal([&](SendJournal& journal) { unfinished = journal.Unfinished(); }) || !unfinished) return;
  run_ = Run{.numbers = std::move(unfinished->numbers),
             .text = std::move(unfinished->text),
             .session = std::move(unfinished->session),
             .next = unfinished->next,
             .sent = unfinished->sent,
             .failed = unfinished->failed,
             .failures = std::move(unfinished->failures),
             .next_may_have_it = unfinished->next_was_sending};
  resumable_ = true;
  view_.resume_available = true;
  // Cannot underflow, since the journal reports a run as unfinished when it holds an open row.
  // With 10 numbers and next at 4, 6 remain.
  view_.resume_remaining = run_.numbers.size() - run_.next;
  view_.resume_note = texts::UnfinishedRunNote(FormatDateTime(texts::kUnfinishedStampFormat, unfinished->started),
                                               run_.text, view_.resume_remaining, run_.numbers.size());
  view_.sent = run_.sent;
  view_.failed = run_.failed;
  view_.total = static_cast<int>(run_.numbers.size());
  ShowCounts();
}

bool BulkSender::Journal(const std::function<void(SendJournal&)>& step) {
  try {
    // A journal that did not open takes the same way out as a failed step: an alert and false.
    if (!journal_) throw std::runtime_error("it is not open");
    step(*journal_);
    return true;
  } catch (const std::exception& e) {
    alerts_.Add(Alerts::Kind::Error, std::string(texts::kComponentTitle),
                std::string(texts::kJournalFailed) + e.what());
    Changed();
    return false;
  }
}

// The checks and the journal entry come before run_ is touched. If Begin fails, its rollback keeps
// the old entry and an earlier aborted run can still be resumed.
void BulkSender::Send(const std::string& text) {
  if (const std::string problem = MessageProblem(text); !problem.empty()) throw BulkInputError(problem);
  if (view_.sending) throw BulkInputError(std::string(texts::kAlreadySending));
  // Nobody is texted before the run is on record.
  if (!Journal([&](SendJournal& journal) { journal.Begin(selection_, text, chosen_session_, loop_.wall_now()); })) {
    return;
  }
  // The run keeps its own copy of the numbers, because the operator may select others after an
  // abort while Resume must go on with these.
  run_ = Run{.numbers = selection_, .text = text, .session = chosen_session_};
  // Cleared before StartRun, which otherwise would take this for a resume and leave the journal
  // entry behind on a failure.
  resumable_ = false;
  view_.resume_note.clear();
  view_.sent = view_.failed = 0;
  view_.abort_note.clear();
  StartRun(0);
}

// resumable_ stays true while the resumed run goes, so a failure to connect keeps both run_ and
// its journal entry.
void BulkSender::Resume() {
  if (!resumable_ || view_.sending) throw BulkInputError(std::string(texts::kNothingToResume));
  view_.sent = run_.sent;
  view_.failed = run_.failed;
  view_.abort_note.clear();
  view_.resume_note.clear();
  StartRun(run_.next);
}

// Sets a flag that the worker asks for through AbortRequested; the window stays in its sending
// state until RunEnded.
void BulkSender::Abort() {
  if (!view_.sending || abort_requested_) return;
  abort_requested_ = true;
  Changed();
}

void BulkSender::StartRun(std::size_t from) {
  std::optional<SerialSettings> settings;
  try {
    // Read before the window switches to sending, so a refusal leaves the controls usable. An
    // empty result is no error here: the run starts, and port_set_ lets RunEnded word the message.
    settings = ReadBulkSerialSettings(zebconf_, options_.list_ports);
  } catch (const std::exception& e) {
    alerts_.Add(Alerts::Kind::Error, std::string(texts::kComponentTitle), e.what());
    if (!resumable_) Journal([](SendJournal& journal) { journal.Finish(); });
    Changed();
    return;
  }
  port_set_ = settings.has_value();
  view_.sending = true;
  view_.abort_enabled = true;
  view_.send_enabled = false;
  view_.selection_enabled = false;
  view_.resume_available = false;
  view_.total = static_cast<int>(run_.numbers.size());
  view_.progress_max = view_.total;
  view_.counts.clear();
  // Cleared so that an abort of the previous run cannot stop this one.
  abort_requested_ = false;
  resumed_from_ = from;

  worker_ = std::make_unique<HandOverWorker>(loop_);
  auto result = std::make_shared<SendRunResult>();
  // Until RunSend's result is stored, the run counts as not connected and next stays at its start.
  result->end = SendRunResult::End::NotConnected;
  result->next = from;
  // The worker gets copies of numbers, text and factory and creates the modem itself, so it does
  // not read run_ while the loop thread uses it. result is shared: the worker fills it and
  // RunEnded reads it.
  worker_->Start(
      [this, settings, from, result, numbers = run_.numbers, text = run_.text,
       factory = options_.modem_factory](HandOverWorker::Channel& channel) {
        std::unique_ptr<Modem> modem = factory();
        WorkerHooks hooks(*this, channel);
        *result = RunSend(*modem, settings, numbers, from, text, hooks);
      },
      [this, result] { RunEnded(*result); });
  Changed();
}

// Without a connection, run_ keeps its progress and no log is written. Otherwise the progress
// moves into run_, and the journal entry survives only if an abort left recipients over.
void BulkSender::RunEnded(const SendRunResult& result) {
  worker_.reset();
  if (result.end == SendRunResult::End::NotConnected) {
    alerts_.Add(Alerts::Kind::Error, std::string(texts::kComponentTitle),
                NotConnectedMessage(result, port_set_));
    // A new run that reached nobody leaves nothing to resume.
    if (!resumable_) Journal([](SendJournal& journal) { journal.Finish(); });
    // A failed resume leaves the aborted run to resume again.
    view_.sent = run_.sent;
    view_.failed = run_.failed;
  } else {
    run_.sent = view_.sent;
    run_.failed = view_.failed;
    run_.next = result.next;
    run_.failures.insert(run_.failures.end(), result.failures.begin(), result.failures.end());
    // Covers a guest whose send was cut off by a crash. If position 4 was in doubt and the resume
    // ended with next at 5 or more, that guest was tried again and a note joins the failures,
    // without raising the failed count. If next is still 4, the flag waits for the next resume.
    if (run_.next_may_have_it && result.next > resumed_from_) {
      run_.failures.push_back(RecipientNumberOrStored(run_.numbers[resumed_from_]) + " - " +
                              std::string(kSentAgainNote));
      run_.next_may_have_it = false;
    }
    if (result.end == SendRunResult::End::Aborted) view_.abort_note = std::string(texts::kAbortedAt) + result.aborted_at;
    // An abort seen after the last recipient leaves nothing over, so the run counts as complete.
    resumable_ = result.end == SendRunResult::End::Aborted && run_.next < run_.numbers.size();
    if (!resumable_) Journal([](SendJournal& journal) { journal.Finish(); });
    try {
      // Written after an abort too, with the figures of the whole run so far, earlier parts
      // included.
      logs_.Write(SendLogRecord{.message = run_.text,
                                .session = run_.session,
                                .total = static_cast<int>(run_.numbers.size()),
                                .sent = run_.sent,
                                .failed = run_.failed,
                                .failures = run_.failures});
    } catch (const std::exception& e) {
      alerts_.Add(Alerts::Kind::Error, std::string(texts::kComponentTitle),
                  std::string("The send log could not be written: ") + e.what());
    }
  }
  view_.sending = false;
  view_.abort_enabled = false;
  view_.selection_enabled = true;
  // Follows the current selection, not the run: after resuming a run found at start with nothing
  // selected, sending stays disabled.
  view_.send_enabled = !selection_.empty();
  view_.resume_available = resumable_;
  view_.resume_remaining = resumable_ ? run_.numbers.size() - run_.next : 0;
  abort_requested_ = false;
  view_.signal = 0;
  view_.progress = 0;
  view_.status = texts::kDisconnected;
  view_.modem = {};
  Changed();
}

void BulkSender::ShowCounts() {
  const std::string total = std::to_string(view_.total);
  // With 3 sent, 1 failed and a total of 10 this gives "3/10 Sent     1/10 Failed". Both halves
  // are measured against the whole run, not against those tried so far.
  view_.counts = std::to_string(view_.sent) + "/" + total + std::string(texts::kSentSuffix) +
                 std::to_string(view_.failed) + "/" + total + std::string(texts::kFailedSuffix);
}

// The callback may be empty; the state then changes without an announcement.
void BulkSender::Changed() {
  if (changed_) changed_();
}

// Takes the day from the loop's clock, the same one that stamps the journal.
std::chrono::year_month_day BulkSender::Today() const { return LocalDay(loop_.wall_now()); }

}  // namespace zeb
