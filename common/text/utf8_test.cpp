/*
 * Takes one code point of each encoded length there and back, then checks that malformed byte
 * sequences are refused.
 */
#include "common/text/utf8.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(Utf8Test, EncodesAndDecodesEveryLength) {
  // These take one, two, three and four bytes in that order.
  for (char32_t c : {U'A', U'é', U'☺', U'😀'}) {
    std::string bytes;
    AppendUtf8(bytes, c);
    char32_t back = 0;
    EXPECT_EQ(DecodeUtf8At(bytes, 0, back), bytes.size());
    EXPECT_EQ(back, c);
  }
}

TEST(Utf8Test, RefusesMalformedSequences) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"plain", "Zürich ☺", true},
      {"lone continuation", "\x80", false},
      {"cut short", "\xE2\x98", false},
      {"overlong slash", "\xC0\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"Windows-1252 e acute", "caf\xE9", false},
  };
  // The row's name is printed because the bytes themselves may not be printable.
  for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.name;
}

}  // namespace
}  // namespace zeb
