/*
 * Changes go through the INI file first: Add and Remove edit one key, then call Load, which
 * rebuilds both vectors from what the file holds. The rows and the filter words so keep one order,
 * and a failed write leaves memory as it was.
 */
#include "console/intake/word_list.h"

#include <algorithm>
#include <stdexcept>

#include "common/text/date_format.h"
#include "console/intake/text_case.h"
#include "console/intake/wide_text.h"

namespace zeb {

std::string WordListKeyProblem(std::string_view word) {
  if (word.find_first_of("\r\n") != std::string_view::npos) return "A word must be on one line";
  if (word.find('=') != std::string_view::npos) return "A word cannot contain \"=\"";
  // An INI reader would take such a line for a section header or a comment; the empty check keeps
  // front() valid.
  if (!word.empty() && (word.front() == '[' || word.front() == ';'))
    return "A word cannot start with \"[\" or \";\"";
  return {};
}

WordList::WordList(std::filesystem::path file) : file_(std::move(file)) {}

void WordList::Load() {
  std::vector<Entry> entries;
  for (auto& [key, value] : file_.entries(kWordListSection)) entries.push_back({std::move(key), std::move(value)});
  std::vector<std::pair<std::u32string, Entry>> keyed;
  keyed.reserve(entries.size());
  // The fold reads the word while it is still intact, as emplace_back moves the entry only when it
  // builds the pair.
  for (auto& entry : entries) keyed.emplace_back(FoldedWide(entry.word), std::move(entry));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.word < b.second.word;
  });
  entries_.clear();
  words_.clear();
  for (auto& [folded, entry] : keyed) {
    // Must come before the next line, which moves the word away.
    words_.emplace_back(entry.word);
    entries_.push_back(std::move(entry));
  }
}

void WordList::Add(std::string_view word, WallTime added_at) {
  const std::string_view trimmed = TrimText(word);
  if (trimmed.empty()) return;
  if (std::string problem = WordListKeyProblem(trimmed); !problem.empty()) throw std::invalid_argument(problem);
  file_.write(kWordListSection, trimmed, FormatDateTime(kWordAddedFormat, added_at));
  Load();
}

void WordList::Remove(std::string_view word) {
  const std::string_view trimmed = TrimText(word);
  if (trimmed.empty() || !WordListKeyProblem(trimmed).empty()) return;
  file_.erase_key(kWordListSection, trimmed);
  Load();
}

}  // namespace zeb
