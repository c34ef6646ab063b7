// The word filter: the filtered words and the safe words (word_list.h), the
// "Word Filter Enabled" flag (on at every start, never saved) and
// FilterText over both lists. The operator edits the lists on the manager
// panel's "Word Filter" tab and, add only, from the moderation screen's
// quick fields (WordFilterEditor). Every change tells pages "wordfilter".
//
// REQUIRES: loop thread.
#pragma once

#include <string>
#include <string_view>

#include "common/loop/event_loop.h"
#include "common/settings/paths.h"
#include "console/core/change_notifier.h"
#include "console/core/collaborators.h"
#include "console/intake/word_list.h"

namespace zeb {

class WordFilter final : public WordFilterEditor {
 public:
  // clock gives the time written beside each added word.
  WordFilter(const DataHome& home, EventLoop& clock, ChangeNotifier& notifier);
  WordFilter(const WordFilter&) = delete;
  WordFilter& operator=(const WordFilter&) = delete;

  // Rebuild one list from its file (start-up does both). Throw FileError.
  void LoadFilterWords();
  void LoadSafeWords();

  // The "Add" and "Remove" actions. A blank word does nothing; a word the
  // list file cannot hold throws std::invalid_argument with the reason.
  void AddFilteredWord(const std::string& word) override;
  void AddSafeWord(const std::string& word) override;
  void RemoveFilteredWord(const std::string& word);
  void RemoveSafeWord(const std::string& word);

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  const WordList& filtered_words() const { return filtered_; }
  const WordList& safe_words() const { return safe_; }

  // The text with the filtered words masked, safe words kept; whatever the
  // enabled flag says (callers check it).
  std::string FilterText(std::string_view text) const;

 private:
  void Changed();

  EventLoop& clock_;
  ChangeNotifier& notifier_;
  WordList filtered_;
  WordList safe_;
  bool enabled_ = true;
};

}  // namespace zeb
