/*
 * Checks the stored form of text from both sides: the arithmetic of encoding, what trimming and
 * dropping remove, round trips, and the exact messages for bad input. The character map is not
 * copied here; the tests derive digit values by encoding single characters, so they prove its
 * properties and not its order.
 */
#include "common/encoder/stored_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace zeb {
namespace {

// The space must stay first, because a later test uses substr(1) to get the set without it.
const std::string kCharacterSet =
    " &*-./:?\\_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Only for text that encodes to one group, so one to four characters: stol would stop at the first
// dash and throws on an empty string.
long group_value(const std::string& text) { return std::stol(EncodeStoredText(text)); }

TEST(StoredTextTest, CharacterMapIsOneToOneOverOneToSeventyTwo) {
  ASSERT_EQ(kCharacterSet.size(), 72u);
  std::set<long> values;
  for (char c : kCharacterSet) {
    if (c == ' ') continue;  // a lone space is trimmed away; checked inside text below
    values.insert(group_value(std::string(1, c)));
  }
  const long a = group_value("A");
  // "A A" encodes to a*73*73 + s*73 + a, so taking away both outer terms and dividing by 73 leaves
  // s, the digit of the space.
  values.insert((group_value("A A") - a * 73 * 73 - a) / 73);
  // 72 different whole numbers with smallest 1 and largest 72 must be exactly 1 to 72.
  EXPECT_EQ(values.size(), 72u);
  EXPECT_EQ(*values.begin(), 1);
  EXPECT_EQ(*values.rbegin(), 72);
}

TEST(StoredTextTest, FirstCharacterIsMostSignificant) {
  const long a = group_value("7"), b = group_value("x"), c = group_value("Q"), d = group_value("&");
  EXPECT_EQ(group_value("7xQ&"), ((a * 73 + b) * 73 + c) * 73 + d);
  EXPECT_EQ(group_value("x7"), b * 73 + a);
}

TEST(StoredTextTest, EncodeEdgeCases) {
  const std::string twelve = EncodeStoredText("447700900123");
  EXPECT_EQ(EncodeStoredText("+447700900123"), twelve);
  EXPECT_EQ(EncodeStoredText("  +447700900123\r\n"), twelve);
  // Twelve characters make three groups, hence two dashes.
  EXPECT_EQ(std::count(twelve.begin(), twelve.end(), '-'), 2);
  EXPECT_EQ(DecodeStoredText(twelve), "447700900123");
  // A national form is a different guest.
  EXPECT_NE(EncodeStoredText("07700900123"), twelve);

  const std::string five = EncodeStoredText("Hello");
  ASSERT_EQ(std::count(five.begin(), five.end(), '-'), 1);
  // "Hello" splits into "Hell" and "o", so the second number is a single digit value.
  const long last = std::stol(five.substr(five.find('-') + 1));
  EXPECT_GE(last, 1);
  EXPECT_LE(last, 72);

  // In the last entry trimming takes the tab and the control character, and the "+" then goes as a
  // leading character outside the set.
  for (const char* empty : {"", "+++", "   ", "\t+\x01"}) {
    EXPECT_EQ(EncodeStoredText(empty), "") << '"' << empty << '"';
  }
  EXPECT_EQ(DecodeStoredText(""), "");
}

TEST(StoredTextTest, RoundTrips) {
  struct Case {
    std::string text;
    std::string decoded;
  };
  const Case cases[] = {
      {"+447700900123", "447700900123"},
      {"12+34", "1234"},          // the inner "+" has digit 0 and is lost
      {"++12", "12"},
      {"DJ", "DJ"},
      {"Hello World", "Hello World"},
      {"  C:\\path/x.y?*&_-  ", "C:\\path/x.y?*&_-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeStoredText(EncodeStoredText(c.text)), c.decoded) << c.text;
  }
}

TEST(StoredTextTest, EveryCharacterOfTheSetRoundTrips) {
  for (char c : kCharacterSet) {
    // Puts c inside the first group, at its end and at the start of the second. It is never first
    // or last in the text, where a space would be trimmed.
    for (const std::string& text :
         {std::string("0") + c + "z", std::string("abc") + c + "9", std::string("abcd") + c + "e"}) {
      EXPECT_EQ(DecodeStoredText(EncodeStoredText(text)), text) << "character '" << c << "'";
    }
  }
  // Runs over many groups, with the space in the middle so that it survives trimming.
  const std::string all = kCharacterSet.substr(1) + " " + kCharacterSet.substr(1);
  EXPECT_EQ(DecodeStoredText(EncodeStoredText(all)), all);
}

TEST(StoredTextTest, DecodeTrimsGroups) {
  const std::string stored = EncodeStoredText("12345678");
  const std::string spaced = " " + stored.substr(0, stored.find('-')) + " - " +
                             stored.substr(stored.find('-') + 1) + " ";
  EXPECT_EQ(DecodeStoredText(spaced), "12345678");
}

TEST(StoredTextTest, DecodeRefusesWhatIsNotAStoredForm) {
  struct Case {
    std::string stored;
    std::string message;
  };
  // "-5" fails with an empty group because the dash is read as a separator, not a sign. The last
  // entry is one above the limit and gets the other message.
  const Case cases[] = {
      {"DJ", "'DJ' is not a valid integer value"},
      {"ChatSys", "'ChatSys' is not a valid integer value"},
      {"1--2", "'' is not a valid integer value"},
      {"-5", "'' is not a valid integer value"},
      {"12 34", "'12 34' is not a valid integer value"},
      {"99999999999", "'99999999999' is not a valid integer value"},
      {"28398241", "'28398241' is above the largest stored group 28398240"},
  };
  for (const Case& c : cases) {
    try {
      DecodeStoredText(c.stored);
      // Reached only when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.stored << " decoded";
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // The limit itself still decodes.
  EXPECT_NO_THROW(DecodeStoredText(std::to_string(kMaxStoredGroup)));
}

}  // namespace
}  // namespace zeb
