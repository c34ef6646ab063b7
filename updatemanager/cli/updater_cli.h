// zebupdatemanager on a terminal: runs one command line and returns the exit
// code (0 done, 1 something failed, 2 a bad command line is main's).
#pragma once

#include <atomic>
#include <iosfwd>
#include <optional>
#include <string>

#include "updatemanager/cli/command_line.h"
#include "updatemanager/engine/console_close.h"
#include "updatemanager/engine/update_manager.h"

namespace zeb {

struct CliStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool bars = false;  // standard error is a terminal
};

struct CliHooks {
  // Set while an update check runs, so an interrupt can cancel the update
  // in progress.
  std::atomic<UpdateManager*>* running = nullptr;
  ConsoleCloseOptions console_close;
  std::chrono::milliseconds connect_timeout = std::chrono::seconds(15);
  std::chrono::milliseconds stall_timeout = std::chrono::seconds(60);
};

// REQUIRES: line.mode is not kPage (updatemanager/page serves that).
int RunUpdaterCli(const UpdaterCommandLine& line, CliStreams io, const CliHooks& hooks = {});

// The settings of the program folder for the manager ("SETUP" UpdateServer,
// UpdateCAFile, UpdatePublicKey; "Disable progress bar" from the command
// line); nullopt, said on err, when the folder or its settings cannot be
// read.
std::optional<UpdateManagerOptions> ReadUpdaterOptions(const DataHome& home, const UpdaterCommandLine& line,
                                                       std::ostream& err);

// "Update Manager V" + the version as four numbers.
std::string UpdaterCaption();

}  // namespace zeb
