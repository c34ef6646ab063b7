// One of the word filter's two lists, kept in an INI file of the
// configuration folder ("wordfilter.ini" or "safewords.ini"), section
// "Words": one key per word as the operator typed it, its value the time it
// was added ("ddd dd mmm - hh:nn:ss am/pm"). Keys are unique without regard
// to case. The list in memory is rebuilt from the file at load and after
// every change, sorted alphabetically without regard to case.
//
// REQUIRES: loop thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/ini/ini_file.h"
#include "common/loop/event_loop.h"
#include "console/intake/filter_text.h"

namespace zeb {

inline constexpr std::string_view kWordListSection = "Words";
inline constexpr std::string_view kWordAddedFormat = "ddd dd mmm - hh:nn:ss am/pm";

class WordList {
 public:
  struct Entry {
    std::string word;
    std::string added;
  };

  explicit WordList(std::filesystem::path file);
  WordList(const WordList&) = delete;
  WordList& operator=(const WordList&) = delete;

  // Rebuilds the list from the file; a missing file gives an empty list.
  // Throws FileError when the file exists but cannot be read.
  void Load();

  // Writes the word (trimmed) with added_at as its time and reloads. A blank
  // word does nothing. Throws std::invalid_argument, with a message for the
  // operator, for a word the file cannot hold as a key, and FileError when
  // the file cannot be written.
  void Add(std::string_view word, WallTime added_at);
  // Deletes the word's key and reloads; a blank word or one not in the list
  // does nothing. Throws FileError when the file cannot be written.
  void Remove(std::string_view word);

  // The grid's rows ("Word", "Date Added"), in list order.
  const std::vector<Entry>& entries() const { return entries_; }
  // The same words prepared for FilterText.
  const std::vector<FilterWord>& words() const { return words_; }
  const std::filesystem::path& path() const { return file_.path(); }

 private:
  IniFile file_;
  std::vector<Entry> entries_;
  std::vector<FilterWord> words_;
};

// Why a word cannot be stored as a list key, or empty when it can.
std::string WordListKeyProblem(std::string_view trimmed_word);

}  // namespace zeb
