// What every program of the suite answers to --help and --version, how it
// reports a bad command line, and the exit codes all four share. Plain
// functions on the arguments; any thread.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace zeb {

// Exit codes every program uses; a program documents its own further codes
// (3 and up) in its help.
namespace exit_code {
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;  // the work could not be done; the reason is on standard error
inline constexpr int kUsage = 2;   // a bad command line
}  // namespace exit_code

struct ProgramHelp {
  std::string_view program;      // the command's name, "zebconsole"
  std::string_view summary;      // one line: what the program does
  std::string_view usage;        // "usage: ..." lines, each ending in "\n"
  std::string_view options;      // one option a line with what it does, each ending in "\n"
  std::string_view exit_status;  // one code a line, each ending in "\n"
};

// "zebconsole (ZEB Variro) 4.0.0.1": the build's version.
std::string VersionText(std::string_view program);

// The whole --help text: summary, usage, options, exit status.
std::string HelpText(const ProgramHelp& help);

// When an argument is "--help" (or "-h") or "--version", writes that answer
// on out and returns exit_code::kOk; otherwise nullopt and nothing written.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, const ProgramHelp& help,
                                       std::ostream& out);

// A bad command line: "program: problem", the usage and where to read more,
// on err. Returns exit_code::kUsage.
int ReportUsageError(const ProgramHelp& help, std::string_view problem, std::ostream& err);

}  // namespace zeb
