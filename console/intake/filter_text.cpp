#include "console/intake/filter_text.h"

#include <utility>
#include <vector>

#include "console/intake/wide_text.h"

namespace zeb {
namespace {

// A 64-bit summary of which characters a text holds: a word whose summary
// has a bit the text lacks cannot occur in it. Lets the filter skip most of
// a thousand-word list without searching.
constexpr std::uint64_t Bit(char32_t c) { return std::uint64_t{1} << (c & 63); }

std::uint64_t Summary(std::u32string_view folded) {
  std::uint64_t bits = 0;
  for (char32_t c : folded) bits |= Bit(c);
  return bits;
}

// Which pairs of neighbouring characters a text holds, by a 12-bit key. A
// word whose first two characters form a pair the text lacks cannot occur in
// it; pairs the passes write (with a blank or a star) are never ruled out.
constexpr std::uint16_t PairKey(char32_t a, char32_t b) {
  return static_cast<std::uint16_t>(((a & 63) << 6) | (b & 63));
}
constexpr bool WrittenByThePasses(char32_t c) { return c == U' ' || c == U'*'; }

class PairSet {
 public:
  explicit PairSet(std::u32string_view folded) {
    for (std::size_t i = 1; i < folded.size(); ++i) Add(PairKey(folded[i - 1], folded[i]));
  }
  bool Has(std::uint16_t key) const { return (bits_[key >> 6] >> (key & 63)) & 1; }

 private:
  void Add(std::uint16_t key) { bits_[key >> 6] |= std::uint64_t{1} << (key & 63); }
  std::uint64_t bits_[64] = {};
};

std::uint16_t Opening(std::u32string_view folded) {
  if (folded.size() < 2 || WrittenByThePasses(folded[0]) || WrittenByThePasses(folded[1])) return FilterWord::kNoPair;
  return PairKey(folded[0], folded[1]);
}

}  // namespace

FilterWord::FilterWord(std::string_view word)
    : spelled(ToWide(word)), folded(Folded(spelled)), letters(Summary(folded)), opening(Opening(folded)) {}

std::string FilterText(std::string_view text, std::span<const FilterWord> filtered,
                       std::span<const FilterWord> safe_words) {
  std::u32string work = ToWide(text);
  std::u32string folded = Folded(work);
  // Blanks and stars are written by the passes themselves.
  const std::uint64_t present = Summary(folded) | Bit(U' ') | Bit(U'*');
  const PairSet pairs(folded);
  const auto may_occur = [&](const FilterWord& word) {
    if (word.folded.empty() || (word.letters & ~present) != 0) return false;
    return word.opening == FilterWord::kNoPair || pairs.Has(word.opening);
  };

  std::vector<std::pair<std::size_t, const FilterWord*>> notes;
  for (const FilterWord& safe : safe_words) {
    if (!may_occur(safe)) continue;
    // Blanking a word of blanks leaves it where it was, for ever.
    if (safe.folded.find_first_not_of(U' ') == std::u32string::npos) continue;
    const std::size_t n = safe.folded.size();
    for (std::size_t at = folded.find(safe.folded); at != std::u32string::npos; at = folded.find(safe.folded)) {
      notes.emplace_back(at, &safe);
      work.replace(at, n, n, U' ');
      folded.replace(at, n, n, U' ');
    }
  }

  bool masked = false;
  for (const FilterWord& word : filtered) {
    if (!may_occur(word)) continue;
    const std::size_t n = word.folded.size();
    for (std::size_t at = folded.find(word.folded); at != std::u32string::npos;
         at = folded.find(word.folded, at + n)) {
      work.replace(at, n, n, U'*');
      folded.replace(at, n, n, U'*');
      masked = true;
    }
  }

  if (!masked && notes.empty()) return std::string(text);
  for (const auto& [at, safe] : notes) work.replace(at, safe->spelled.size(), safe->spelled);
  return ToUtf8(work);
}

}  // namespace zeb
