#include "bulksender/app/bulk_app.h"

#include <algorithm>
#include <iostream>
#include <system_error>

#include "bulksender/app/bulk_routes.h"
#include "bulksender/engine/bulk_sender.h"
#include "bulksender/engine/bulk_texts.h"
#include "bulksender/engine/send_journal.h"
#include "common/modem/gammu_modem.h"
#include "common/modem/serial_ports.h"
#include "common/settings/paths.h"
#include "common/text/date_format.h"
#include "common/db/db_time.h"
#include "toolshell/command_line.h"
#include "toolshell/progress_bar.h"
#include "toolshell/tool_server.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
namespace texts = bulk_texts;

// Accepts both date forms by turning the dashed one into the other: 2024-03-09 is cut into 09, 03
// and 2024 and parsed as 09/03/2024. A dashed date that fails to parse, such as 2024-13-01, is not
// tried a second way and falls through to the throw. name is the option's own name, so the message
// says which date was wrong.
std::chrono::year_month_day ParseDateOption(const std::string& text, const char* name) {
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    if (auto day = TryParseShortDate(text.substr(8, 2) + "/" + text.substr(5, 2) + "/" + text.substr(0, 4))) {
      return LocalDay(*day);
    }
  } else if (auto day = TryParseShortDate(text)) {
    return LocalDay(*day);
  }
  throw std::invalid_argument(std::string(name) + " " + text + " is not a date (YYYY-MM-DD or dd/mm/yyyy)");
}

// The database the console keeps; the bulk sender never makes a new one.
fs::path ExistingDatabase(const fs::path& home) {
  const fs::path path = DataHome(home).database();
  std::error_code error;
  // The error_code overload returns false instead of throwing when the path cannot be examined, so
  // a missing file and a directory end in the same message.
  if (!fs::is_regular_file(path, error)) {
    throw std::runtime_error("There is no database at " + path.string() + ": is " + home.string() +
                             " the console's data home (--home)?");
  }
  return path;
}

std::vector<std::string> MachinePorts() { return list_serial_ports(); }

std::string RecipientNumberOrStored(const std::string& stored) {
  try {
    return RecipientNumber(stored);
  } catch (const std::exception&) {
    return stored;
  }
}

// The command line's run: a progress bar, and Ctrl+C seen before each
// recipient.
class TerminalHooks final : public SendRunHooks {
 public:
  TerminalHooks(std::FILE* err, std::size_t total, const std::atomic<bool>& abort, SendJournal& journal)
      : bar_(err), err_(err), total_(static_cast<int>(total)), abort_(abort), journal_(journal) {}

  void Status(const std::string& text) override {
    bar_.Finish();
    std::fprintf(err_, "%s\n", text.c_str());
  }
  void Information(const ModemInformation& info) override {
    std::fprintf(err_, "Manufacturer: %s  Model: %s  SMSC: %s  Signal Strength : %d%%\n", info.manufacturer.c_str(),
                 info.model.c_str(), info.smsc.c_str(), info.signal);
  }
  bool AbortRequested() override { return abort_.load(); }
  bool Sending(std::size_t index, const std::string& number, int) override {
    if (!Journal([&] { journal_.MarkSending(index); })) return false;
    bar_.Show(static_cast<int>(index), total_, std::string(texts::kSendingTo) + number);
    return true;
  }
  void Sent(std::size_t index, const std::string& number, bool ok, const std::string& error) override {
    Journal([&] { journal_.MarkDone(index, ok, number, error); });
    if (!ok) {
      bar_.Finish();
      std::fprintf(err_, "Failed: %s - %s\n", number.c_str(), error.c_str());
    }
    bar_.Show(static_cast<int>(index) + 1, total_, ok ? "Sent to : " + number : "Failed : " + number);
  }
  void Done() { bar_.Finish(); }

 private:
  bool Journal(const std::function<void()>& step) {
    try {
      step();
      return true;
    } catch (const std::exception& e) {
      bar_.Finish();
      std::fprintf(err_, "zebbulksender: %s%s\n", std::string(texts::kJournalFailed).c_str(), e.what());
      return false;
    }
  }

  ProgressBar bar_;
  std::FILE* err_;
  int total_;
  const std::atomic<bool>& abort_;
  SendJournal& journal_;
};

// Resolves the selection to stored numbers and reports the session name through session, which
// stays empty for a group and goes into the send log that way. Expects one of group, all and
// session to be set, as ParseBulkCommandLine ensures: with none of them the dereference of
// options.session would be undefined. Unknown names throw std::invalid_argument, which becomes
// exit status 2.
std::vector<std::string> CommandLineRecipients(Database& db, const BulkAppOptions& options, std::string& session) {
  if (options.group) {
    std::optional<std::vector<std::string>> members = GroupRecipients(db, *options.group);
    if (!members) throw std::invalid_argument(std::string(texts::kUnknownGroup) + " (" + *options.group + ")");
    return *members;
  }
  session = options.all ? std::string(kAllSessions) : *options.session;
  const std::vector<std::string> offered = SessionPickerItems(IniFile(DataHome(options.home).sessions_ini()));
  if (std::find(offered.begin(), offered.end(), session) == offered.end()) {
    throw std::invalid_argument(std::string(texts::kUnknownSession) + " (" + session + ")");
  }
  return SessionRecipients(db, session, options.range);
}

}  // namespace

BulkAppOptions ParseBulkCommandLine(int argc, const char* const* argv) {
  CommandLine line(argc, argv);
  BulkAppOptions options;
  options.home = line.take("--home").value_or(DataHome::DefaultRoot().string());
  options.listen = line.take("--listen").value_or(options.listen);
  options.web_root = line.take("--web").value_or("");
  options.session = line.take("--session");
  options.group = line.take("--group");
  options.all = line.take_flag("--all");
  const std::optional<std::string> from = line.take("--from");
  const std::optional<std::string> to = line.take("--to");
  const std::optional<std::string> field = line.take("--date-field");
  options.message = line.take("--message");
  options.dry_run = line.take_flag("--dry-run");
  options.resume = line.take_flag("--resume");
  line.finish();

  const int selections = (options.session ? 1 : 0) + (options.group ? 1 : 0) + (options.all ? 1 : 0);
  if (options.resume && (selections > 0 || from || to || field || options.message || options.dry_run)) {
    throw std::invalid_argument("--resume goes alone: it sends the unfinished send's own text to its guests not yet reached");
  }
  if (selections > 1) throw std::invalid_argument("give one of --session, --group and --all");
  if (selections == 0 && (from || to || field || options.message || options.dry_run)) {
    throw std::invalid_argument("--from, --to, --date-field, --message and --dry-run need --session, --group or --all");
  }
  if (from.has_value() != to.has_value()) throw std::invalid_argument("--from and --to go together");
  if (field && !from) throw std::invalid_argument("--date-field needs --from and --to");
  if (from) {
    if (options.group) throw std::invalid_argument("a date range narrows a session, not a group");
    if (field && *field != "joined" && *field != "lastused") {
      throw std::invalid_argument("--date-field is joined or lastused");
    }
    options.range = DateRange{.field = field == "lastused" ? DateField::LastUsed : DateField::Joined,
                              .from = ParseDateOption(*from, "--from"),
                              .to = ParseDateOption(*to, "--to")};
  }
  if (selections == 1 && !options.dry_run && !options.message) throw std::invalid_argument("--message TEXT is needed");
  return options;
}

int RunBulkSenderCommandLine(const BulkAppOptions& options, std::FILE* out, std::FILE* err,
                             const std::atomic<bool>& abort, ModemFactory modems) {
  std::unique_ptr<Database> db;
  std::vector<std::string> numbers;
  std::string session;
  try {
    db = std::make_unique<Database>(ExistingDatabase(options.home));
    if (!options.resume) numbers = CommandLineRecipients(*db, options, session);
  } catch (const std::invalid_argument& e) {
    std::fprintf(err, "zebbulksender: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(err, "zebbulksender: %s\n", e.what());
    return 1;
  }

  // A dry run checks the text a real run would send.
  if (options.message) {
    if (const std::string problem = MessageProblem(*options.message); !problem.empty()) {
      std::fprintf(err, "zebbulksender: %s\n", problem.c_str());
      return 2;
    }
  }
  if (options.dry_run) {
    for (const std::string& stored : numbers) {
      try {
        std::fprintf(out, "%s\n", RecipientNumber(stored).c_str());
      } catch (const std::exception& e) {
        std::fprintf(out, "%s (does not decode: %s)\n", stored.c_str(), e.what());
      }
    }
    std::fprintf(out, "%s%zu\n", std::string(texts::kNumberCount).c_str(), numbers.size());
    return 0;
  }

  std::string text = options.message.value_or("");

  SendLogs logs(SendLogs::FolderIn(options.home), std::chrono::system_clock::now());
  std::optional<SerialSettings> settings;
  std::unique_ptr<SendJournal> journal;
  // A resumed run: where it goes on, and what it had done before.
  std::size_t start = 0;
  bool start_may_have_it = false;
  int sent_before = 0, failed_before = 0;
  std::vector<std::string> failures;
  try {
    logs.PrepareFolder();
    settings = ReadBulkSerialSettings(IniFile(DataHome(options.home).zebconf_ini()), MachinePorts);
    journal = std::make_unique<SendJournal>(logs.folder());
    if (options.resume) {
      std::optional<UnfinishedRun> unfinished = journal->Unfinished();
      if (!unfinished) {
        std::fprintf(err, "zebbulksender: %s\n", std::string(texts::kNothingToResume).c_str());
        return 2;
      }
      numbers = std::move(unfinished->numbers);
      text = std::move(unfinished->text);
      session = std::move(unfinished->session);
      start = unfinished->next;
      start_may_have_it = unfinished->next_was_sending;
      sent_before = unfinished->sent;
      failed_before = unfinished->failed;
      failures = std::move(unfinished->failures);
    } else {
      // Nobody is texted before the run is on record.
      journal->Begin(numbers, text, session, std::chrono::system_clock::now());
    }
  } catch (const std::exception& e) {
    std::fprintf(err, "zebbulksender: %s\n", e.what());
    return 1;
  }
  if (!modems) modems = gammu_tool_modem_factory(options.home);
  std::unique_ptr<Modem> modem = modems();
  TerminalHooks hooks(err, numbers.size(), abort, *journal);
  const SendRunResult result = RunSend(*modem, settings, numbers, start, text, hooks);
  hooks.Done();
  if (result.end == SendRunResult::End::NotConnected) {
    // A new run that reached nobody leaves nothing to resume.
    if (!options.resume) journal->Finish();
    std::fprintf(err, "zebbulksender: %s\n", NotConnectedMessage(result, settings.has_value()).c_str());
    return 1;
  }
  failures.insert(failures.end(), result.failures.begin(), result.failures.end());
  if (start_may_have_it && result.next > start) {
    failures.push_back(RecipientNumberOrStored(numbers[start]) + " - " + std::string(kSentAgainNote));
  }
  const bool finished = result.next == numbers.size();
  try {
    if (finished) journal->Finish();
  } catch (const std::exception& e) {
    std::fprintf(err, "zebbulksender: %s%s\n", std::string(texts::kJournalFailed).c_str(), e.what());
  }
  const int total = static_cast<int>(numbers.size());
  const int sent = sent_before + result.sent, failed = failed_before + result.failed;
  try {
    logs.Write(SendLogRecord{.message = text,
                             .session = session,
                             .total = total,
                             .sent = sent,
                             .failed = failed,
                             .failures = failures});
  } catch (const std::exception& e) {
    std::fprintf(err, "zebbulksender: the send log could not be written: %s\n", e.what());
  }
  if (result.end == SendRunResult::End::Aborted) {
    std::fprintf(out, "%s%s\n", std::string(texts::kAbortedAt).c_str(), result.aborted_at.c_str());
  }
  std::fprintf(out, "%d/%d Sent     %d/%d Failed\n", sent, total, failed, total);
  std::fprintf(out, "Log: %s\n", logs.run_file().string().c_str());
  if (!finished) std::fprintf(out, "%zu guests have not had it: --resume sends it to them\n", total - result.next);
  if (result.end == SendRunResult::End::Aborted) return 130;
  return failed > 0 ? 3 : 0;
}

int RunBulkSenderPage(const BulkAppOptions& options) {
  RealEventLoop loop;
  Database db(ExistingDatabase(options.home));
  // server is declared before sender although it is created after it, because sender's callback
  // needs the pointer. The callback finds it null until then, and on return sender is destroyed
  // before the server its callback uses.
  std::unique_ptr<ToolServer> server;
  BulkSender sender(loop, db,
                    BulkSenderOptions{.home = options.home,
                                      .modem_factory = gammu_tool_modem_factory(options.home),
                                      .list_ports = MachinePorts,
                                      .start = loop.wall_now()},
                    [&server] {
                      if (server) server->events().notify("bulk", nlohmann::json::object());
                    });
  server = std::make_unique<ToolServer>(
      loop, ToolPageOptions{.page = "bulksender.html",
                            .listen = options.listen,
                            .web_root = FindToolWebRoot(options.web_root),
                            .log_error = [](const std::string& text) { std::cerr << "HttpServer - " << text << "\n"; }});
  RegisterBulkRoutes(server->router(), sender);
  sender.Start();
  server->Start();
  std::cout << "ZebBulkSender " << ZEB_VERSION << " on " << options.home.string() << "\n"
            << "Bulk sender: " << server->origin() << "/" << std::endl;
  server->RunUntilSignal([&] { sender.Abort(); });
  return 0;
}

}  // namespace zeb
