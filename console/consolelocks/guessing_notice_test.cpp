/*
 * Shows one notice on a test console and checks that exactly one warning and one error log line
 * result, both with the full text.
 */
#include "console/consolelocks/guessing_notice.h"

#include <gtest/gtest.h>

#include "console/testing/test_console.h"

namespace zeb {
namespace {

TEST(GuessingNoticeTest, TheOperatorIsWarnedOnScreenAndInTheLog) {
  testing::TestConsole console;
  ShowGuessingNotice(console.ctx(), GuessingReport{"SystemPanel", 10, 7});
  const std::string text =
      "Someone on the venue network is guessing passwords: 10 wrong passwords at the System Setup password prompt "
      "from 7 devices. Tries from the network are slowed down; this PC is not affected.";
  ASSERT_EQ(console.ctx().ui.pending_messages().size(), 1u);
  EXPECT_EQ(console.ctx().ui.pending_messages()[0].text, text);
  EXPECT_EQ(console.ctx().ui.pending_messages()[0].kind, "warning");
  const auto log = console.ErrorLogLines();
  ASSERT_EQ(log.size(), 1u);
  // Searches within the line because the logged text has a prefix, "PasswordChecks - ", before the
  // sentence.
  EXPECT_NE(log[0].find(text), std::string::npos) << log[0];
}

}  // namespace
}  // namespace zeb
