/*
 * Carries out a parsed command line on a terminal and turns the outcome into an exit code.
 * RunUpdaterCli sends the publisher's modes to the signing commands and the other two to
 * RunUpdates, which reads the settings, builds the manager and a TerminalView, and then either
 * lists the pending updates or closes the console and installs. The manager is driven as Start,
 * work, Close. While an install runs, a shared atomic pointer lets the interrupt handler reach the
 * manager.
 */
#include "updatemanager/cli/updater_cli.h"

#include <ostream>

#include "common/settings/settings.h"
#include "updatemanager/cli/signing_commands.h"
#include "updatemanager/cli/terminal_view.h"
#include "updatemanager/engine/update_texts.h"

#ifndef ZEB_VERSION
#define ZEB_VERSION "0.0.0.0"
#endif

namespace zeb {
namespace {

namespace texts = update_texts;
using Mode = UpdaterCommandLine::Mode;

// Clears the running pointer on every way out.
class RunningManager {
 public:
  // A null slot is allowed and means that nobody wants to interrupt.
  RunningManager(std::atomic<UpdateManager*>* slot, UpdateManager& manager) : slot_(slot) {
    if (slot_) slot_->store(&manager);
  }
  // Runs when Check throws as well, so the interrupt handler cannot be left with a pointer to a
  // destroyed manager.
  ~RunningManager() {
    if (slot_) slot_->store(nullptr);
  }
  // A copy would clear the slot when it died, while the check was still running.
  RunningManager(const RunningManager&) = delete;
  RunningManager& operator=(const RunningManager&) = delete;

 private:
  std::atomic<UpdateManager*>* slot_;
};

int RunUpdates(const UpdaterCommandLine& line, CliStreams io, const CliHooks& hooks) {
  const DataHome home(line.home.empty() ? DataHome::DefaultRoot() : line.home);
  std::optional<UpdateManagerOptions> options = ReadUpdaterOptions(home, line, io.err);
  // The reason is already on the error stream.
  if (!options) return 1;
  options->connect_timeout = hooks.connect_timeout;
  options->stall_timeout = hooks.stall_timeout;
  UpdateManager manager(home, *options);
  TerminalView view(io.in, io.out, io.err, {.bars = io.bars, .assume_yes = line.assume_yes});

  // Listing changes no installed file, so this path leaves a running console open and prints no
  // banner.
  if (line.mode == Mode::kCheck) {
    manager.Start();
    const auto pending = manager.FetchPending(view);
    manager.Close();
    // No value means that the list could not be fetched; an empty list means that nothing is
    // pending and counts as success.
    if (!pending) return 1;
    if (pending->empty()) view.AddMemoLine(std::string(texts::kNoUpdates));
    for (const auto& u : *pending) view.AddMemoLine(u.section + " (" + u.filename + "): " + u.message);
    return 0;
  }

  io.out << texts::kBanner << "\n" << UpdaterCaption() << std::endl;
  // Comes before Start, so that no update begins while the console is still using the home. When
  // none was running, the install goes on without a word.
  const ConsoleCloseResult closed = CloseRunningConsole(home, hooks.console_close);
  if (closed.state == ConsoleCloseResult::State::kFailed) {
    io.err << "zebupdatemanager: " << closed.error << texts::kCloseConsoleSuffix << std::endl;
    return 1;
  }
  if (closed.state == ConsoleCloseResult::State::kClosed) io.out << texts::kConsoleClosed << std::endl;
  manager.Start();
  UpdateManager::CheckSummary summary;
  {
    // The block ends before Close, so a Ctrl+C after the check finds a null pointer and ends the
    // program in the default way.
    RunningManager running(hooks.running, manager);
    summary = manager.Check(view);
  }
  manager.Close();
  // One failed or cancelled update is enough for 1, even when others were installed.
  return summary.list_failed || summary.failed > 0 || summary.cancelled > 0 ? 1 : 0;
}

}  // namespace

std::optional<UpdateManagerOptions> ReadUpdaterOptions(const DataHome& home, const UpdaterCommandLine& line,
                                                       std::ostream& err) {
  if (!std::filesystem::is_directory(home.root())) {
    err << "zebupdatemanager: no program folder at " << home.root().string() << std::endl;
    return std::nullopt;
  }
  Settings settings;
  try {
    settings = LoadZebConf(IniFile(home.zebconf_ini()));
  } catch (const FileError& e) {
    err << "zebupdatemanager: " << e.what() << std::endl;
    return std::nullopt;
  }
  // The timeouts are not settings; RunUpdates fills them in from the hooks afterwards.
  return UpdateManagerOptions{.update_server = settings.setup.UpdateServer,
                              .ca_file = settings.setup.UpdateCAFile,
                              .public_key = settings.setup.UpdatePublicKey,
                              .progress_enabled = line.progress};
}

std::string UpdaterCaption() { return std::string(texts::kCaptionPrefix) + ZEB_VERSION; }

int RunUpdaterCli(const UpdaterCommandLine& line, CliStreams io, const CliHooks& hooks) {
  try {
    switch (line.mode) {
      case Mode::kKeygen:
        RunKeygen(line.key_file, io.out);
        return 0;
      case Mode::kSign:
        RunSign(line.key_file, line.archive, line.section, io.out, io.err);
        return 0;
      case Mode::kCheck:
      case Mode::kInstall:
        return RunUpdates(line, io, hooks);
      case Mode::kPage:
        // main serves the page itself before it gets here, so this answers a caller that broke the
        // precondition.
        io.err << "zebupdatemanager: the page is served by the program, not the terminal front end" << std::endl;
        return 2;
    }
  } catch (const CommandError& e) {
    io.err << "zebupdatemanager: " << e.what() << std::endl;
  }
  return 1;
}

}  // namespace zeb
