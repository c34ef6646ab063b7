/*
 * Passes edits to the two word lists and then tells pages through Changed, which is skipped when a
 * load or an edit throws.
 */
#include "console/intake/word_filter.h"

namespace zeb {

WordFilter::WordFilter(const DataHome& home, EventLoop& clock, ChangeNotifier& notifier)
    : clock_(clock), notifier_(notifier), filtered_(home.word_filter_ini()), safe_(home.safe_words_ini()) {}

void WordFilter::LoadFilterWords() {
  filtered_.Load();
  Changed();
}

void WordFilter::LoadSafeWords() {
  safe_.Load();
  Changed();
}

void WordFilter::AddFilteredWord(const std::string& word) {
  filtered_.Add(word, clock_.wall_now());
  Changed();
}

void WordFilter::AddSafeWord(const std::string& word) {
  safe_.Add(word, clock_.wall_now());
  Changed();
}

void WordFilter::RemoveFilteredWord(const std::string& word) {
  filtered_.Remove(word);
  Changed();
}

void WordFilter::RemoveSafeWord(const std::string& word) {
  safe_.Remove(word);
  Changed();
}

void WordFilter::SetEnabled(bool enabled) {
  // Setting the same value again sends no notice.
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed();
}

// The zeb:: prefix is needed: inside the class the plain name finds this member, not the free
// function.
std::string WordFilter::FilterText(std::string_view text) const { return zeb::FilterText(text, filtered_.words(), safe_.words()); }

void WordFilter::Changed() {
  notifier_.Changed("wordfilter");
}

}  // namespace zeb
