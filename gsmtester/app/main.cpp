// zebgsmtester: finds and tests the GSM modem. See gsmtester/app/tester_app.h.
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "gsmtester/app/tester_app.h"
#include "gsmtester/app/tester_help.h"

int main(int argc, char** argv) {
  // Help and version are answered before the options are parsed, so they work even beside
  // arguments that the parser would refuse.
  if (auto answered = zeb::AnswerHelpOrVersion(argc, argv, zeb::kGsmTesterHelp, std::cout)) return *answered;
  zeb::TesterAppOptions options;
  try {
    options = zeb::ParseTesterCommandLine(argc, argv);
  } catch (const std::invalid_argument& e) {
    return zeb::ReportUsageError(zeb::kGsmTesterHelp, e.what(), std::cerr);
  }
  try {
    // The scan's own result is the exit code: 1 when no modem was found, the same as for an
    // exception below.
    if (options.scan) return zeb::RunGsmTesterScan(options, stdout, stderr);
    return zeb::RunGsmTesterPage(options);
  } catch (const std::exception& e) {
    std::cerr << "zebgsmtester: " << e.what() << "\n";
    return 1;
  }
}
