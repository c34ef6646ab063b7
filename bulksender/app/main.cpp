// zebbulksender: one SMS to many guests. See bulksender/app/bulk_app.h.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "bulksender/app/bulk_app.h"
#include "bulksender/app/bulk_help.h"

namespace {

std::atomic<bool> g_abort{false};

void RequestAbort(int) { g_abort.store(true); }

}  // namespace

int main(int argc, char** argv) {
  if (auto answered = zeb::AnswerHelpOrVersion(argc, argv, zeb::kBulkSenderHelp, std::cout)) return *answered;
  zeb::BulkAppOptions options;
  try {
    options = zeb::ParseBulkCommandLine(argc, argv);
  } catch (const std::invalid_argument& e) {
    return zeb::ReportUsageError(zeb::kBulkSenderHelp, e.what(), std::cerr);
  }
  try {
    if (!options.command_line_mode()) return zeb::RunBulkSenderPage(options);
    // Ctrl+C ends the run before the next recipient; the log is still written.
    std::signal(SIGINT, RequestAbort);
    std::signal(SIGTERM, RequestAbort);
    return zeb::RunBulkSenderCommandLine(options, stdout, stderr, g_abort);
  } catch (const std::exception& e) {
    std::cerr << "zebbulksender: " << e.what() << "\n";
    return 1;
  }
}
