// zebgsmtester's --help.
#pragma once

#include "common/program/program_help.h"

namespace zeb {

inline constexpr ProgramHelp kGsmTesterHelp{
    .program = "zebgsmtester",
    .summary = "ZEB Variro's GSM tester: finds the modem on the serial ports, tests it, saves its settings",
    .usage = "usage: zebgsmtester [--home DIR] [--listen 127.0.0.1:PORT] [--web DIR] [--port PATH]...\n"
             "       zebgsmtester [--home DIR] --scan [--port PATH]...\n"
             "       (both: [--answer-timeout-ms N])\n",
    .options = "  --home DIR             the console's data home (default $XDG_DATA_HOME/zeb)\n"
               "  --listen HOST:PORT     the page's loopback address (default 127.0.0.1:8767)\n"
               "  --web DIR              the built web pages (default: installed)\n"
               "  --port PATH            a serial port to offer or scan (may be given again)\n"
               "  --scan                 scan the ports (the given ones, else all), print what was found\n"
               "  --answer-timeout-ms N  how long a port may take to answer \"AT\" (default 500)\n",
    .exit_status = "  0  a modem was found (--scan; the page was closed)\n"
                   "  1  no modem was found, the SIM asks for its PIN, or the page could not start\n"
                   "  2  a bad command line\n",
};

}  // namespace zeb
