// zebconsole's --help, and the exit codes beyond the shared ones.
#pragma once

#include "common/program/program_help.h"

namespace zeb {

namespace console_exit {
// These values are repeated by hand in the exit_status text of kConsoleHelp below, and nothing
// checks the two against each other, so change both together.
inline constexpr int kHomeUnusable = 3;  // the data home, its settings or its database cannot be used
// ConsoleApp::Run() reports this case as ListenError, a type of its own, so a caller can tell it
// from an unusable home.
inline constexpr int kCannotListen = 4;  // the console's address is not valid or already taken
inline constexpr int kAutostartFailed = 5;  // the autostart unit could not be written, enabled or removed
}  // namespace console_exit

// The adjacent literals join into one string, so a row of text ends only where it has its own \n.
// The designated initializers must stay in the order in which ProgramHelp declares its members.
// console_app_test.cpp searches the options text for "default: " followed by the section and name
// of each listen key, as in "default: WEB Listen" and "default: WEB VenueListen"; renaming a key
// or breaking such a phrase across rows fails that test. $XDG_DATA_HOME is plain text here and is
// not expanded.
inline constexpr ProgramHelp kConsoleHelp{
    .program = "zebconsole",
    .summary = "the ZEB Variro venue console: modem, moderation, output screen and the web console",
    .usage = "usage: zebconsole [--home DIR] [--listen HOST:PORT] [--venue-listen HOST:PORT] [--demo]\n"
             "                  [--assets DIR] [--web DIR]\n"
             "       zebconsole --hash-password   (reads a password on standard input, prints its hash)\n"
             "       zebconsole [--home DIR] [--listen HOST:PORT] --install-autostart\n"
             "       zebconsole --remove-autostart\n",
    .options = "  --home DIR             the data home (default $XDG_DATA_HOME/zeb, else ~/.local/share/zeb);\n"
               "                         made and seeded with the shipped files on the first start\n"
               "  --listen HOST:PORT     the console's address (default: WEB Listen, 127.0.0.1:8765)\n"
               "  --venue-listen HOST:PORT  a second address for the venue network, served over HTTPS only\n"
               "                         (default: WEB VenueListen, none)\n"
               "  --demo                 a night without hardware: the virtual modem and demo passwords\n"
               "                         (needs --home)\n"
               "  --assets DIR           the shipped files a new home is seeded with (default: installed)\n"
               "  --web DIR              the built web pages (default: installed)\n"
               "  --hash-password        print the hash of the password read on standard input\n"
               "  --install-autostart    start the console (with this --home and --listen) with the desktop\n"
               "                         session: writes and enables the systemd user unit zebconsole.service\n"
               "  --remove-autostart     disable and remove that unit\n",
    .exit_status = "  0  the console was closed (Exit, log-out, SIGTERM or SIGINT), or the autostart was\n"
                   "     set up or removed\n"
                   "  1  an unexpected failure (the reason is on standard error)\n"
                   "  2  a bad command line\n"
                   "  3  the data home, its settings or its database cannot be used\n"
                   "  4  the console's address is not valid or already taken\n"
                   "  5  the autostart unit could not be written, enabled or removed\n",
};

}  // namespace zeb
