// zebupdatemanager: brings an installation up to date. See updater_cli.h and
// page/page_app.h.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <iostream>

#include "updatemanager/cli/updater_cli.h"
#include "updatemanager/cli/updater_help.h"
#include "updatemanager/page/page_app.h"

namespace {

std::atomic<zeb::UpdateManager*> running{nullptr};

// Ctrl-C cancels the update in progress (at a question it answers No);
// outside a check it ends the program as usual.
extern "C" void Interrupted(int) {
  if (zeb::UpdateManager* manager = running.load()) {
    manager->RequestCancel();
    return;
  }
  ::signal(SIGINT, SIG_DFL);
  ::raise(SIGINT);
}

}  // namespace

int main(int argc, char** argv) {
  if (auto answered = zeb::AnswerHelpOrVersion(argc, argv, zeb::kUpdaterHelp, std::cout)) return *answered;
  zeb::UpdaterCommandLine line;
  try {
    line = zeb::ParseUpdaterCommandLine(argc, argv);
  } catch (const std::invalid_argument& e) {
    return zeb::ReportUsageError(zeb::kUpdaterHelp, e.what(), std::cerr);
  }
  try {
    // The page stops on SIGINT and SIGTERM through its server.
    if (line.mode == zeb::UpdaterCommandLine::Mode::kPage) return zeb::RunUpdaterPage(line);
    struct sigaction action {};
    action.sa_handler = Interrupted;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a question being read gets its answer No
    sigaction(SIGINT, &action, nullptr);
    return zeb::RunUpdaterCli(line, {std::cin, std::cout, std::cerr, ::isatty(2) == 1}, {.running = &running});
  } catch (const std::exception& e) {
    std::cerr << "zebupdatemanager: " << e.what() << "\n";
    return 1;
  }
}
