// zebupdatemanager without --check or --install: its page on this PC (the
// window of the desktop program), served until Ctrl+C or SIGTERM.
#pragma once

#include "updatemanager/cli/command_line.h"
#include "updatemanager/engine/console_close.h"

namespace zeb {

// Returns the exit code: 0 after a stop by signal, 1 when the program folder
// or its settings cannot be read. Throws std::runtime_error when the
// address cannot be bound.
int RunUpdaterPage(const UpdaterCommandLine& line, const ConsoleCloseOptions& console_close = {});

}  // namespace zeb
