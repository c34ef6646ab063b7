// zebbulksender's --help.
#pragma once

#include "common/program/program_help.h"

namespace zeb {

// Holds the fixed text of the program's help, split into summary, usage, options and exit
// statuses. The designated initialisers must stay in the order in which ProgramHelp declares its
// fields, or this does not compile. Neighbouring string literals are joined as they stand, so each
// printed line needs its own \n and its own padding to keep the descriptions in one column. The
// default address is written out here and again in kBulkSenderDefaultListen, with nothing tying
// the two together, so a new port must be changed in both. With dd/mm/yyyy the day comes first:
// 03/04/2024 is 3 April.
inline constexpr ProgramHelp kBulkSenderHelp{
    .program = "zebbulksender",
    .summary = "ZEB Variro's bulk SMS sender: one SMS to every guest of a session, a date range or a group",
    .usage = "usage: zebbulksender [--home DIR] [--listen 127.0.0.1:PORT] [--web DIR]\n"
             "       zebbulksender [--home DIR] (--session NAME | --group NAME | --all)\n"
             "                     [--from DATE --to DATE [--date-field joined|lastused]]\n"
             "                     --message TEXT [--dry-run]\n"
             "       zebbulksender [--home DIR] --resume\n"
             "DATE is YYYY-MM-DD or dd/mm/yyyy.\n",
    .options = "  --home DIR             the console's data home (default $XDG_DATA_HOME/zeb)\n"
               "  --listen HOST:PORT     the page's loopback address (default 127.0.0.1:8766)\n"
               "  --web DIR              the built web pages (default: installed)\n"
               "  --session NAME         send to the guests of a session (\"** All **\" for every\n"
               "                         session)\n"
               "  --group NAME           send to the members of a group\n"
               "  --all                  send to every guest\n"
               "  --from DATE --to DATE  only guests who joined (or, with --date-field lastused,\n"
               "                         last texted) in that range\n"
               "  --message TEXT         the SMS to send\n"
               "  --dry-run              list the recipients and their count, send nothing; a\n"
               "                         --message is checked as for a real run\n"
               "  --resume               go on with a send that did not finish (a crash, a kill,\n"
               "                         Ctrl+C): its text to the guests it did not reach\n",
    .exit_status = "  0  every SMS went out (or the dry run listed them; the page was closed)\n"
                   "  1  nothing could be sent (no database, the modem could not be used)\n"
                   "  2  a bad command line or message\n"
                   "  3  the run ended with failed sends\n"
                   "  130  aborted by Ctrl+C\n",
};

}  // namespace zeb
