/*
 * Exercises the filter on real list files in the test console's home folder. The tests look at
 * three places: the list in memory, the file on disk and the masked text, which must agree after
 * each edit.
 */
#include "console/intake/word_filter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "common/text/date_format.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

std::vector<std::string> Words(const WordList& list) {
  std::vector<std::string> out;
  for (const auto& e : list.entries()) out.push_back(e.word);
  return out;
}

class WordFilterTest : public ::testing::Test {
 protected:
  WordFilterTest() : filter(console.home(), console.loop(), console.notifier()) {}
  // Opens the file anew on each call, so the checks see what is on disk and not the filter's own
  // list.
  IniFile FilteredFile() const { return IniFile(console.home().word_filter_ini()); }

  testing::TestConsole console;
  WordFilter filter;
};

TEST_F(WordFilterTest, MissingFilesGiveEmptyListsAndTheFilterStartsOn) {
  filter.LoadFilterWords();
  filter.LoadSafeWords();
  EXPECT_TRUE(filter.filtered_words().entries().empty());
  EXPECT_TRUE(filter.safe_words().entries().empty());
  EXPECT_TRUE(filter.enabled());
}

TEST_F(WordFilterTest, LoadsAListSortedWithoutRegardToCase) {
  // The file order differs from the expected one, and a sort by bytes would put "Bum" before
  // "arse". The text after "=" is kept as it stands, so even "x" is taken as a time.
  std::ofstream(console.home().word_filter_ini()) << "[Words]\r\nzit=Mon 01 Jan - 09:00:00 am\r\n"
                                                  << "Bum=Tue 02 Jan - 10:00:00 pm\r\narse=x\r\n";
  filter.LoadFilterWords();
  EXPECT_EQ(Words(filter.filtered_words()), (std::vector<std::string>{"arse", "Bum", "zit"}));
  EXPECT_EQ(filter.filtered_words().entries()[1].added, "Tue 02 Jan - 10:00:00 pm");
  EXPECT_EQ(filter.FilterText("bum ZIT"), "*** ***");
}

TEST_F(WordFilterTest, AddWritesTheWordWithItsTimeAndTheFilterUsesItAtOnce) {
  filter.AddFilteredWord("  Damn ");
  EXPECT_EQ(FilteredFile().read("Words", "Damn"), FormatDateTime("ddd dd mmm - hh:nn:ss am/pm", console.loop().wall_now()));
  EXPECT_EQ(filter.FilterText("damned"), "****ed");
  filter.AddSafeWord("Damned");
  // A safe word wins over the filtered word inside it, and the result carries the safe list's
  // spelling: "damned" comes out as "Damned".
  EXPECT_EQ(filter.FilterText("damned"), "Damned");
  EXPECT_TRUE(console.notifier().Saw("wordfilter"));

  // Keys are unique without regard to case; a blank word changes nothing.
  filter.AddFilteredWord("DAMN");
  filter.AddFilteredWord("   ");
  EXPECT_EQ(FilteredFile().keys("Words").size(), 1u);
}

TEST_F(WordFilterTest, RemoveDeletesTheKeyInAnyCase) {
  filter.AddFilteredWord("Damn");
  filter.AddFilteredWord("heck");
  filter.RemoveFilteredWord("DAMN");
  // Removing a word that is not listed must neither throw nor disturb the others.
  filter.RemoveFilteredWord("not listed");
  EXPECT_EQ(Words(filter.filtered_words()), std::vector<std::string>{"heck"});
  EXPECT_EQ(FilteredFile().keys("Words"), std::vector<std::string>{"heck"});
  EXPECT_EQ(filter.FilterText("damn"), "damn");
}

TEST_F(WordFilterTest, AWordTheFileCannotHoldIsRefusedWithTheReason) {
  struct Case {
    const char* word;
    const char* error;
  };
  const Case cases[] = {
      {"a=b", "A word cannot contain \"=\""},
      {"[x", "A word cannot start with \"[\" or \";\""},
      {";x", "A word cannot start with \"[\" or \";\""},
      {"two\nlines", "A word must be on one line"},
  };
  for (const Case& c : cases) {
    try {
      filter.AddSafeWord(c.word);
      // Reached only when AddSafeWord did not throw, which would otherwise let the case pass
      // unnoticed.
      ADD_FAILURE() << c.word << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
  // The refusal comes before any write, so not even an empty file is left behind.
  EXPECT_FALSE(IniFile(console.home().safe_words_ini()).exists());
}

TEST_F(WordFilterTest, TheEnabledFlagIsNotSaved) {
  filter.SetEnabled(false);
  EXPECT_FALSE(filter.enabled());
  EXPECT_TRUE(console.notifier().Saw("wordfilter"));
  // A second filter on the same home folder stands for the next start: it is on although the first
  // was switched off.
  WordFilter next_start(console.home(), console.loop(), console.notifier());
  EXPECT_TRUE(next_start.enabled());
}

}  // namespace
}  // namespace zeb
