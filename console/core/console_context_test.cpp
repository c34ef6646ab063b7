/*
 * Runs throwing bodies through Guarded to check that the failure is logged, that the caller goes
 * on and that an unwritable log does not break the guard; also checks some settings a test console
 * starts with.
 */
#include "console/core/console_context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "console/testing/test_console.h"

namespace zeb {
namespace {

TEST(ConsoleContextTest, GuardedFailureIsLoggedWithItsPrefixAndTheProgramGoesOn) {
  testing::TestConsole console;
  bool ran_after = false;
  EXPECT_FALSE(console.ctx().Guarded("AddMsg - ", [] { throw std::runtime_error("disk full"); }));
  EXPECT_TRUE(console.ctx().Guarded("AddMsg - ", [&] { ran_after = true; }));
  EXPECT_TRUE(ran_after);
  auto lines = console.ErrorLogLines();
  ASSERT_EQ(lines.size(), 1u);
  // Prefix and exception text are joined as they are, so the prefix brings its own separator.
  EXPECT_NE(lines[0].find("= AddMsg - disk full"), std::string::npos) << lines[0];
}

TEST(ConsoleContextTest, GuardedHoldsWhenTheErrorLogCannotBeWritten) {
  testing::TestConsole console;
  // A folder where the error log should be: every write to it fails.
  std::filesystem::create_directories(console.logs().error_log_path());
  // The failed log write is caught inside LogError, so the caller still just gets false.
  EXPECT_FALSE(console.ctx().Guarded("AddMsg - ", [] { throw std::runtime_error("disk full"); }));
}

TEST(ConsoleContextTest, TestHomeReadsTheDefaults) {
  testing::TestConsole console;
  EXPECT_EQ(console.settings().setup.OperatorName, "DJ");
  EXPECT_EQ(console.settings().style.MessageTemplate, "800x600\\Blue Whirl\\6 MSG.htm");
  EXPECT_TRUE(console.settings().setup.SendSMS);
}

}  // namespace
}  // namespace zeb
