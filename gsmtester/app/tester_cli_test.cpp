// zebgsmtester --scan, run as the program itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "gsmtester/testing/silent_pty.h"
#include "toolshell/testing/run_program.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// Runs the built program three times against one temporary home and checks its exit status and
// output. SilentPty stands for a port where nothing answers, and the 100 ms answer timeout keeps
// the wait at each speed short. The result lines are compared whole, so their wording and the
// order of the --port arguments matter, while the status lines are only searched for one text.
TEST(TesterCommandLineTest, ScanPrintsEachPortAndTheModemsFound) {
  const fs::path home = fs::temp_directory_path() / ("zeb-testercli-" + std::to_string(::getpid()));
  fs::remove_all(home);
  testing::SilentPty silent;
  const auto run = testing::RunProgram(ZEB_GSMTESTER_BINARY, {"--home", home.string(), "--scan", "--port", "virtual",
                                                             "--port", silent.path(), "--answer-timeout-ms", "100"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "virtual - successful\n" + silent.path() +
                         " - un-successful\n1 Modem(s) found\nGammu - virtual @ 115200 bandrate\n");
  EXPECT_NE(run.err.find("Trying " + silent.path() + " at bandrate 9600"), std::string::npos) << run.err;

  const auto none = testing::RunProgram(ZEB_GSMTESTER_BINARY, {"--home", home.string(), "--scan", "--port",
                                                              silent.path(), "--answer-timeout-ms", "100"});
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_EQ(none.out, silent.path() + " - un-successful\n0 Modem(s) found\n");

  // The value "x" is no number, so the run ends with status 2 and the usage text on err.
  const auto bad = testing::RunProgram(ZEB_GSMTESTER_BINARY, {"--home", home.string(), "--answer-timeout-ms", "x"});
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("usage: zebgsmtester"), std::string::npos);
  fs::remove_all(home);
}

}  // namespace
}  // namespace zeb
