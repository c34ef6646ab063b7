/*
 * Covers the code page conversion in both directions and the text writers, reading each written
 * file back as raw bytes. The files live in a TempFolder, and each write to the same path must
 * replace what the one before left.
 */
#include "common/text/text_file.h"

#include <gtest/gtest.h>

#include "common/db/testing/temp_folder.h"
#include "common/text/code_page.h"

namespace zeb {
namespace {

TEST(CodePageTest, Utf8ToWindows1252) {
  // Some literals are split, as in "\xA3" "5", because a hex escape takes in every hex digit that
  // follows it.
  struct Case {
    std::string utf8;
    std::string cp1252;
  } cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"Caf\xC3\xA9 \xC2\xA3" "5", "Caf\xE9 \xA3" "5"},                     // é £
      {"\xE2\x82\xAC \xE2\x80\x93 \xE2\x80\x9Cq\xE2\x80\x9D", "\x80 \x96 \x93q\x94"},  // € – “q”
      {"\xC5\xA0\xC5\xBE\xC5\xB8", "\x8A\x9E\x9F"},                          // Š ž Ÿ
      {"\xE6\x97\xA5\xF0\x9F\x98\x80!", "?" "?!"},                              // CJK, emoji
      {"bad \xFF byte, cut \xC3", "bad ? byte, cut ?"},
      {"overlong \xC0\xAF", "overlong ??"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.cp1252) << c.utf8;
}

TEST(CodePageTest, Windows1252RoundTrip) {
  // Bytes 1 to 255 include the five unassigned ones, so the round trip holds only if both
  // directions map those to the same control characters.
  std::string every_byte;
  for (int b = 1; b < 256; ++b) every_byte.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(every_byte)), every_byte);
  EXPECT_EQ(Windows1252ToUtf8("\x80\xE9"), "\xE2\x82\xAC\xC3\xA9");
}

TEST(TextFileTest, LinesEndWithCrLf) {
  EXPECT_EQ(WithCrLfLineEnds("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd");
  testing::TempFolder folder;
  const auto path = folder / "venuenumber.txt";
  WriteTextFile(path, "&venuenumber=0123&\n&systemname=ZEB Variro&\n");
  EXPECT_EQ(ReadFileIfExists(path), "&venuenumber=0123&\r\n&systemname=ZEB Variro&\r\n");
  WriteTextFileLines(path, {"Caf\xC3\xA9", "two"}, TextEncoding::kWindows1252);
  EXPECT_EQ(ReadFileIfExists(path), "Caf\xE9\r\ntwo\r\n") << "replaced whole, in the 8-bit code page";
  // The explicit length is needed because a plain literal would stop at the first NUL. Ten counts
  // the nine characters and the literal's closing NUL; both NULs are dropped, leaving eight.
  WriteTextFile(path, std::string("&msg=a\0b&", 10), TextEncoding::kWindows1252);
  EXPECT_EQ(ReadFileIfExists(path), "&msg=ab&") << "a NUL would end the text for its reader";
  // The folder "missing" is never made, so the write has nowhere to go and must throw.
  EXPECT_THROW(WriteTextFile(folder / "missing" / "x.txt", "x"), FileError);
}

}  // namespace
}  // namespace zeb
