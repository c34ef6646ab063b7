/*
 * Checks the masking, the restoring of safe words and the handling of bytes that are not UTF-8 by
 * comparing whole output texts.
 */
#include "console/intake/filter_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace zeb {
namespace {

std::vector<FilterWord> Words(std::initializer_list<const char*> words) {
  std::vector<FilterWord> out;
  for (const char* w : words) out.emplace_back(w);
  return out;
}

TEST(FilterTextTest, MasksFilteredWordsAndKeepsSafeWords) {
  struct Case {
    std::initializer_list<const char*> filtered, safe;
    const char* text;
    const char* expected;
  };
  // In "Classy ass" the safe word at 0 is blanked, "ass" at 7 becomes stars, and "class" goes back
  // in the list's lower case. In "assassin" the search resumes at 3 after the first match, so six
  // characters are masked. In "abb" the word "ab" masks two characters and "b" then masks the one
  // left.
  const Case cases[] = {
      {{"ass"}, {"class"}, "Classy ass", "classy ***"},
      {{"ass"}, {}, "Class act", "Cl*** act"},
      {{"ass"}, {"class"}, "class and class, ass", "class and class, ***"},
      {{"ASS"}, {}, "aSs", "***"},
      {{"ass"}, {}, "assassin", "******in"},
      {{"bum"}, {"a"}, "bum a", "*** a"},           // a one-letter safe word at the very end
      {{"a"}, {"a"}, "banana", "banana"},
      {{"ab", "b"}, {}, "abb", "***"},
      {{}, {}, "unchanged Text", "unchanged Text"},
      {{"damn"}, {}, "", ""},
      {{"café"}, {}, "CAFÉ au lait", "**** au lait"},  // one star per character
      {{"ass"}, {"class"}, "Class", "class"},         // a safe word comes back as listed
      {{"ass"}, {"  "}, "a  ass", "a  ***"},          // a safe word of blanks keeps nothing
  };
  for (const Case& c : cases) {
    const auto filtered = Words(c.filtered);
    const auto safe = Words(c.safe);
    EXPECT_EQ(FilterText(c.text, filtered, safe), c.expected) << c.text;
  }
}

TEST(FilterTextTest, KeepsBytesThatAreNotUtf8) {
  const auto filtered = Words({"ass"});
  // The first literal is split because "a" is a hex digit and would otherwise be read as part of
  // the \xff escape.
  EXPECT_EQ(FilterText("\xff" "ass\xc3", filtered, {}), "\xff***\xc3");
}

}  // namespace
}  // namespace zeb
