// zebupdatemanager's --help.
#pragma once

#include "common/program/program_help.h"
#include "updatemanager/cli/command_line.h"

namespace zeb {

// main uses this one object twice: for --help on standard output, and for a bad command line on
// standard error. The usage lines come from kUpdaterUsage, but the option texts are written out by
// hand, so a new option or a change to kUpdaterDefaultListen has to be carried over here. The exit
// codes follow RunUpdates: --check returns 0 whether or not updates are pending, and 1 when the
// list cannot be fetched.
inline constexpr ProgramHelp kUpdaterHelp{
    .program = "zebupdatemanager",
    .summary = "ZEB Variro's update manager: downloads, verifies and unpacks updates into the data home",
    .usage = kUpdaterUsage,
    .options = "  --home DIR             the console's data home (default $XDG_DATA_HOME/zeb)\n"
               "  --listen 127.0.0.1:PORT  without --check or --install: serve the update manager's page\n"
               "                         on this PC (default 127.0.0.1:8768)\n"
               "  --web DIR              the built web pages for that page (default: installed)\n"
               "  --check                list the updates not yet installed\n"
               "  --install              install them, asking for each (--yes: answer Yes to all)\n"
               "  --no-progress          no download progress bar\n"
               "  --keygen KEYFILE       publisher: make a new signing key\n"
               "  --sign KEYFILE ARCHIVE SECTION\n"
               "                         publisher: sign an update archive for the update list's\n"
               "                         section SECTION (writes ARCHIVE.sig)\n",
    .exit_status = "  0  done: everything asked for was installed, or the list was shown\n"
                   "  1  something failed or was cancelled (the reason is on standard error)\n"
                   "  2  a bad command line\n",
};

}  // namespace zeb
