// ZebBulkSender's two modes. With a selection on the command line
// (--session, --group or --all) it sends (or with --dry-run lists) at once
// and ends, with a progress bar on the terminal; without one it serves its
// page on this PC until Ctrl+C.
//
//   zebbulksender --home DIR [--listen 127.0.0.1:8766] [--web DIR]
//   zebbulksender --home DIR (--session NAME | --group NAME | --all)
//                 [--from DATE --to DATE [--date-field joined|lastused]]
//                 --message TEXT [--dry-run]
//   zebbulksender --home DIR --resume
//
// Exit status of the command-line mode: 0 every SMS went out (or the dry
// run listed them), 1 nothing could be sent (no database, the modem could
// not be used), 2 a bad command line or message, 3 the run ended with
// failed sends, 130 aborted by Ctrl+C. A run is kept in the send journal
// as the page's is, so one cut off by a crash, a kill or Ctrl+C goes on with
// --resume (or the page's Resume).
#pragma once

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "bulksender/engine/recipients.h"
#include "common/modem/modem.h"

namespace zeb {

inline constexpr std::string_view kBulkSenderDefaultListen = "127.0.0.1:8766";

struct BulkAppOptions {
  std::filesystem::path home;
  std::string listen = std::string(kBulkSenderDefaultListen);
  std::filesystem::path web_root;
  // The command-line mode: exactly one of session, group and all.
  std::optional<std::string> session;
  std::optional<std::string> group;
  bool all = false;
  std::optional<DateRange> range;
  std::optional<std::string> message;
  bool dry_run = false;
  // Goes on with the journal's unfinished send (send_journal.h), its own
  // text to the guests it did not reach.
  bool resume = false;

  bool command_line_mode() const { return session || group || all || resume; }
};

// Throws std::invalid_argument with a message for the user.
BulkAppOptions ParseBulkCommandLine(int argc, const char* const* argv);

// The page mode; returns the exit status.
int RunBulkSenderPage(const BulkAppOptions& options);

// The command-line mode: the result on out, progress and errors on err.
// abort is polled before each recipient (Ctrl+C sets it). modems: empty for
// the gammu modem of the data home.
int RunBulkSenderCommandLine(const BulkAppOptions& options, std::FILE* out, std::FILE* err,
                             const std::atomic<bool>& abort, ModemFactory modems = {});

}  // namespace zeb
