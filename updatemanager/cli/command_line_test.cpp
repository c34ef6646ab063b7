/*
 * Runs argument lists through ParseUpdaterCommandLine and checks the mode and fields that come
 * out. The Parse helper puts the program name in front, so a case lists just what a user would
 * type after it. One test covers lists that parse, the other covers lists that must end in
 * std::invalid_argument.
 */
#include "updatemanager/cli/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace zeb {
namespace {

// Takes the list by value, so that the program name can go in front as argv[0]. Unlike main's
// argv, the array has no null pointer after its last element, so the parser has to stop at argc.
UpdaterCommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "zebupdatemanager");
  return ParseUpdaterCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(UpdaterCommandLineTest, Modes) {
  const auto check = Parse({"--home", "/h", "--check"});
  EXPECT_EQ(check.mode, UpdaterCommandLine::Mode::kCheck);
  EXPECT_EQ(check.home, "/h");

  // Values are accepted both as "--home /h" and as "--home=/h".
  const auto install = Parse({"--install", "--home=/h", "--yes", "--no-progress"});
  EXPECT_EQ(install.mode, UpdaterCommandLine::Mode::kInstall);
  EXPECT_TRUE(install.assume_yes);
  EXPECT_FALSE(install.progress);

  const auto keygen = Parse({"--keygen", "pub.key"});
  EXPECT_EQ(keygen.mode, UpdaterCommandLine::Mode::kKeygen);
  EXPECT_EQ(keygen.key_file, "pub.key");

  const auto page = Parse({"--home", "/h", "--listen", "127.0.0.1:9000", "--web=/w", "--no-progress"});
  EXPECT_EQ(page.mode, UpdaterCommandLine::Mode::kPage);
  EXPECT_EQ(page.listen, "127.0.0.1:9000");
  EXPECT_EQ(page.web_root, "/w");
  EXPECT_FALSE(page.progress);
  EXPECT_EQ(Parse({}).listen, kUpdaterDefaultListen);

  const auto sign = Parse({"--sign", "secret.key", "u1.zip", "Update1"});
  EXPECT_EQ(sign.mode, UpdaterCommandLine::Mode::kSign);
  EXPECT_EQ(sign.key_file, "secret.key");
  EXPECT_EQ(sign.archive, "u1.zip");
  EXPECT_EQ(sign.section, "Update1");
}

TEST(UpdaterCommandLineTest, MistakesAreNamed) {
  const std::vector<std::vector<const char*>> cases = {
      {"--check", "--listen", "127.0.0.1:9000"},  // a page option with a mode
      {"--yes"},                    // --yes with the page
      {"--check", "--install"},     // two modes
      {"--home"},                   // no value
      {"--home", "--check"},        // an option where the value should be
      {"--sign", "secret.key"},     // no archive
      {"--sign", "secret.key", "u1.zip"},  // no section
      {"--keygen"},                 // no key file
      {"--check", "--yes"},         // --yes without --install
      {"--check", "--frobnicate"},  // unknown
  };
  // The last argument labels a failing case; the guard is there because back() on an empty vector
  // is undefined.
  for (const auto& c : cases) EXPECT_THROW(Parse(c), std::invalid_argument) << (c.empty() ? "" : c.back());
}

}  // namespace
}  // namespace zeb
