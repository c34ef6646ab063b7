// FilterText: masks the filtered words of a text with "*", wherever they
// stand and in any case, while the safe words (longer words that contain a
// filtered word, "class" around "ass") stay readable. Three passes over a
// working copy, each keeping the text's length in characters:
//   1. each safe word, in list order, as long as it occurs: note where its
//      first occurrence stands and blank it out with spaces;
//   2. each filtered word, in list order: every occurrence becomes as many
//      "*" as the word has characters;
//   3. each note, in order: the safe word as spelled in the list goes back
//      at its place.
// Pure; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zeb {

// One list word, prepared once when the list is loaded.
struct FilterWord {
  explicit FilterWord(std::string_view word);

  std::u32string spelled;  // as in the list
  std::u32string folded;   // for matching without regard to case
  std::uint64_t letters;   // a summary of the characters it needs (see filter_text.cpp)
  std::uint16_t opening;   // its first two characters as a pair key, or kNoPair
  static constexpr std::uint16_t kNoPair = 0xFFFF;
};

// Both lists in list order.
std::string FilterText(std::string_view text, std::span<const FilterWord> filtered,
                       std::span<const FilterWord> safe);

}  // namespace zeb
