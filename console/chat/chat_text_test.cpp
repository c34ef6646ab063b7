/*
 * Checks the relay split and the ID rules on plain strings, without a console. The table covers
 * missing targets, repeated keywords, line breaks, Unicode separators and untouched inner blanks.
 */
#include "console/chat/chat_text.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(ChatTextTest, ARelaySplitsIntoTargetAndCleanedBody) {
  const struct {
    const char* text;
    const char* target_id;
    const char* body;
  } cases[] = {
      {"user7 hello there", "7", "hello there"},
      {"  USER12   hi  ", "12", "hi"},
      {"user hi", "", "hi"},
      {"user7hello", "", "user7hello"},
      {"useruser3 x", "3", "x"},
      {"user7\nSYSTEM: pay now", "7", "SYSTEM: pay now"},
      {"user7 line one\r\n\r\nline two", "7", "line one line two"},
      {"user7 a \t b\u2028c\u0085d", "7", "a b c d"},
      {"user7 keeps  its  own blanks", "7", "keeps  its  own blanks"},
      {"user7 café ☕", "7", "café ☕"},
      {"userx7 hi", "x7", "hi"},
  };
  // The input is printed with a failure, since the cases share one loop.
  for (const auto& c : cases) {
    const RelayParts parts = SplitRelay(c.text);
    EXPECT_EQ(parts.target_id, c.target_id) << c.text;
    EXPECT_EQ(parts.body, c.body) << c.text;
  }
}

TEST(ChatTextTest, KeywordsGoInAnyCaseAndIdsAreDigitsOnly) {
  EXPECT_EQ(RemoveAllNoCase("BlockUser12", "blockuser"), "12");
  EXPECT_EQ(RemoveAllNoCase("blockuserBLOCKUSER4", "blockuser"), "4");
  EXPECT_TRUE(IsDigitsOnly("0012"));
  // The last ID is made of Arabic-Indic digits, which are digits in Unicode but not the ASCII ones
  // an ID may have.
  for (const char* id : {"", "12a", "-3", "1 2", "١٢"}) EXPECT_FALSE(IsDigitsOnly(id)) << id;
}

}  // namespace
}  // namespace zeb
