/*
 * Checks the parser on small hand-made argument lists, and the progress bar's text through its
 * static Line, which needs no terminal.
 */
#include "toolshell/command_line.h"

#include <gtest/gtest.h>

#include "toolshell/progress_bar.h"

namespace zeb {
namespace {

TEST(CommandLineTest, OptionsInBothFormsFlagsAndLeftovers) {
  // The count passed below includes the program name, which the parser skips, so 6 entries leave 5
  // arguments.
  const char* argv[] = {"tool", "--home", "/tmp/h", "--message=Hi there", "--dry-run", "--stray"};
  CommandLine line(6, argv);
  EXPECT_EQ(line.take("--home"), "/tmp/h");
  EXPECT_EQ(line.take("--message"), "Hi there");
  EXPECT_EQ(line.take("--group"), std::nullopt);
  EXPECT_TRUE(line.take_flag("--dry-run"));
  EXPECT_FALSE(line.take_flag("--scan"));
  // Only --stray is still unclaimed here; the absent --group and --scan claimed nothing.
  EXPECT_THROW(line.finish(), std::invalid_argument);
}

TEST(CommandLineTest, RepeatableOptionKeepsEveryValueInOrder) {
  const char* argv[] = {"tool", "--port", "virtual", "--scan", "--port=/dev/pts/3"};
  CommandLine line(5, argv);
  // Both forms are mixed with a flag between them, which must stay free for take_flag.
  EXPECT_EQ(line.take_all("--port"), (std::vector<std::string>{"virtual", "/dev/pts/3"}));
  EXPECT_TRUE(line.take_flag("--scan"));
  EXPECT_NO_THROW(line.finish());
}

TEST(CommandLineTest, MissingValueAndRepeatsAreRefused) {
  const char* missing[] = {"tool", "--home"};
  EXPECT_THROW(CommandLine(2, missing).take("--home"), std::invalid_argument);
  const char* twice[] = {"tool", "--home", "a", "--home=b"};
  EXPECT_THROW(CommandLine(4, twice).take("--home"), std::invalid_argument);
}

TEST(ProgressBarTest, LineShowsTheShareDone) {
  EXPECT_EQ(ProgressBar::Line(0, 4, "", 4), "[....]  0/4");
  // 4 * 3 / 4 gives 3 filled cells of 4. The case above shows that an empty note adds no trailing
  // spaces.
  EXPECT_EQ(ProgressBar::Line(3, 4, "Sending to : +441", 4), "[###.]  3/4  Sending to : +441");
  EXPECT_EQ(ProgressBar::Line(0, 0, "", 4), "[####]  0/0") << "nothing to do is done";
}

}  // namespace
}  // namespace zeb
