/*
 * Checks each removal, its disregard of case, and texts that only appear once the backslash is
 * gone.
 */
#include "console/intake/clean_message_text.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(CleanMessageTextTest, RemovesTheFourTextsInOrderAndInAnyCase) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The "DROP TABLE" case keeps both surrounding blanks: a removal closes the gap but does not
  // tidy the spacing.
  const Case cases[] = {
      {"Executive", "utive"},
      {"EXECUTE", "UTE"},
      {"a\\b\\c", "abc"},
      {"x; DROP TABLE Numbers", "x;  Numbers"},
      {"it';s", "its"},
      {"ex\\ec", ""},            // the backslash goes first, then "exec"
      {"drop\\ table", ""},
      {"'\\;", ""},
      {"Hello there", "Hello there"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanMessageText(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace zeb
