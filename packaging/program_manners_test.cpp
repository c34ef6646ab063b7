// Every program of the suite as a Linux user meets it: --help and --version
// on standard output with status 0, a bad option refused on standard error
// with status 2, and the exit codes its help lists are those its manual page
// lists.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "toolshell/testing/run_program.h"

namespace zeb {
namespace {

using testing::RunProgram;

struct Program {
  std::string name;
  std::string binary;
};

const Program kPrograms[] = {
    {"zebconsole", ZEB_CONSOLE_BINARY},
    {"zebbulksender", ZEB_BULKSENDER_BINARY},
    {"zebgsmtester", ZEB_GSMTESTER_BINARY},
    {"zebupdatemanager", ZEB_UPDATER_BINARY},
};

// The codes of a help text's "Exit status:" block ("  3  text" lines).
std::set<int> HelpExitCodes(const std::string& help) {
  std::set<int> codes;
  const auto block = help.find("Exit status:\n");
  if (block == std::string::npos) return codes;
  std::istringstream lines(help.substr(block));
  const std::regex code_line(R"(^  (\d+)  \S.*)");
  std::string line;
  std::smatch m;
  while (std::getline(lines, line))
    if (std::regex_match(line, m, code_line)) codes.insert(std::stoi(m[1]));
  return codes;
}

// The codes of a manual page's EXIT STATUS section (".TP" then ".B N").
std::set<int> ManPageExitCodes(const std::string& page) {
  std::set<int> codes;
  const auto section = page.find(".SH \"EXIT STATUS\"");
  if (section == std::string::npos) return codes;
  const auto end = page.find(".SH", section + 3);
  std::istringstream lines(page.substr(section, end - section));
  const std::regex code_line(R"(^\.B (\d+)$)");
  std::string line;
  std::smatch m;
  while (std::getline(lines, line))
    if (std::regex_match(line, m, code_line)) codes.insert(std::stoi(m[1]));
  return codes;
}

TEST(ProgramMannersTest, HelpGoesToStandardOutputWithUsageOptionsAndExitStatus) {
  for (const Program& p : kPrograms) {
    for (const char* option : {"--help", "-h"}) {
      const auto run = RunProgram(p.binary, {option});
      EXPECT_EQ(run.exit_code, 0) << p.name << " " << option;
      EXPECT_EQ(run.err, "") << p.name;
      EXPECT_EQ(run.out.rfind(p.name + " - ", 0), 0u) << run.out;
      for (const char* part : {"\nusage: ", "\nOptions:\n", "  --help ", "  --version ", "\nExit status:\n"})
        EXPECT_NE(run.out.find(part), std::string::npos) << p.name << " lacks " << part;
    }
  }
}

TEST(ProgramMannersTest, VersionIsOneLineWithTheBuildsVersion) {
  for (const Program& p : kPrograms) {
    const auto run = RunProgram(p.binary, {"--version"});
    EXPECT_EQ(run.exit_code, 0) << p.name;
    EXPECT_EQ(run.out, p.name + " (ZEB Variro) " + ZEB_EXPECTED_VERSION + "\n");
    EXPECT_EQ(run.err, "");
  }
}

TEST(ProgramMannersTest, ABadOptionIsRefusedOnStandardErrorWithStatusTwo) {
  for (const Program& p : kPrograms) {
    const auto run = RunProgram(p.binary, {"--no-such-option"});
    EXPECT_EQ(run.exit_code, 2) << p.name << ": " << run.err;
    EXPECT_EQ(run.out, "") << p.name;
    EXPECT_EQ(run.err.rfind(p.name + ": unknown option --no-such-option\n", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("Try '" + p.name + " --help'"), std::string::npos) << run.err;
  }
}

// The long options a text names ("--home", "--venue-listen"), with the
// manual page's "\-" read as "-".
std::set<std::string> LongOptions(std::string text) {
  for (auto at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) text.erase(at, 1);
  std::set<std::string> options;
  const std::regex option(R"(--[a-z][a-z-]*[a-z])");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    options.insert(it->str());
  return options;
}

// The help's usage lines and the manual page's SYNOPSIS name the same options.
TEST(ProgramMannersTest, TheManualPagesSynopsisHasTheOptionsOfTheHelpsUsage) {
  for (const Program& p : kPrograms) {
    std::ifstream file(std::string(ZEB_MAN_PAGES) + "/" + p.name + ".1");
    ASSERT_TRUE(file) << p.name << ".1 is missing";
    std::stringstream page;
    page << file.rdbuf();
    const std::string text = page.str();
    const auto synopsis = text.find(".SH SYNOPSIS");
    ASSERT_NE(synopsis, std::string::npos) << p.name;
    const std::string help = RunProgram(p.binary, {"--help"}).out;
    const auto usage = help.find("usage: ");
    ASSERT_NE(usage, std::string::npos) << p.name;
    std::set<std::string> in_usage = LongOptions(help.substr(usage, help.find("\nOptions:") - usage));
    std::set<std::string> in_synopsis = LongOptions(text.substr(synopsis, text.find(".SH", synopsis + 3) - synopsis));
    // Every program takes these two; the pages list them under OPTIONS only.
    in_synopsis.insert({"--help", "--version"});
    in_usage.insert({"--help", "--version"});
    EXPECT_EQ(in_synopsis, in_usage) << p.name;
  }
}

TEST(ProgramMannersTest, TheManualPageListsTheExitCodesTheHelpLists) {
  for (const Program& p : kPrograms) {
    std::ifstream file(std::string(ZEB_MAN_PAGES) + "/" + p.name + ".1");
    ASSERT_TRUE(file) << p.name << ".1 is missing";
    std::stringstream page;
    page << file.rdbuf();
    const auto help = RunProgram(p.binary, {"--help"});
    const std::set<int> codes = HelpExitCodes(help.out);
    EXPECT_TRUE(codes.contains(0) && codes.contains(2)) << p.name;
    EXPECT_EQ(ManPageExitCodes(page.str()), codes) << p.name;
  }
}

}  // namespace
}  // namespace zeb
