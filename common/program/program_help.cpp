/*
 * Builds the help, version and usage error texts that programs share and returns the exit status
 * to end with; the program itself prints nothing and does not exit here until the caller acts on
 * it.
 */
#include "common/program/program_help.h"

#ifndef ZEB_VERSION
#define ZEB_VERSION "0.0.0.0"
#endif

namespace zeb {

std::string VersionText(std::string_view program) {
  return std::string(program) + " (ZEB Variro) " + ZEB_VERSION;
}

std::string HelpText(const ProgramHelp& help) {
  std::string text = std::string(help.program) + " - " + std::string(help.summary) + "\n\n";
  text += help.usage;
  text += "\nOptions:\n";
  text += help.options;
  text += "  --help                 show this help and end\n";
  text += "  --version              show the version and end\n";
  text += "\nExit status:\n";
  text += help.exit_status;
  text += "\nSee also: man " + std::string(help.program) + "\n";
  return text;
}

// Looks at all arguments, wherever they stand, and the first match wins: "--version --help" prints
// the version. An empty result tells the caller to carry on.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, const ProgramHelp& help,
                                       std::ostream& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      out << HelpText(help);
      return exit_code::kOk;
    }
    if (arg == "--version") {
      out << VersionText(help.program) << "\n";
      return exit_code::kOk;
    }
  }
  return std::nullopt;
}

// The usage text must end with a line break, as the hint follows it directly.
int ReportUsageError(const ProgramHelp& help, std::string_view problem, std::ostream& err) {
  err << help.program << ": " << problem << "\n"
      << help.usage << "Try '" << help.program << " --help' for more.\n";
  return exit_code::kUsage;
}

}  // namespace zeb
