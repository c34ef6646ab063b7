/*
 * Trims, counts, compares and replaces UTF-8 text, going through UTF-32 wherever characters or
 * case matter.
 */
#include "console/intake/text_case.h"

#include "console/intake/wide_text.h"

namespace zeb {

// Strips spaces and control characters. The cast keeps UTF-8 bytes from 0x80 up from looking
// negative and being cut. The result points into the caller's text.
std::string_view TrimText(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

std::size_t CharacterCount(std::string_view text) { return ToWide(text).size(); }

bool EqualsNoCase(std::string_view a, std::string_view b) { return FoldedWide(a) == FoldedWide(b); }

// Matches are found in the folded copy but cut from the original, so folding must keep every
// position.
std::string ReplaceAllNoCase(std::string_view text, std::string_view find, std::string_view replacement) {
  if (find.empty()) return std::string(text);
  const std::u32string wide = ToWide(text);
  const std::u32string folded = Folded(wide);
  const std::u32string needle = FoldedWide(find);
  const std::u32string with = ToWide(replacement);
  std::u32string out;
  out.reserve(wide.size());
  std::size_t from = 0;
  for (std::size_t at = folded.find(needle); at != std::u32string::npos; at = folded.find(needle, from)) {
    out.append(wide, from, at - from);
    out += with;
    // Continues after the match, so a replacement is not searched again: "aaa" with "aa" to "b"
    // gives "ba".
    from = at + needle.size();
  }
  // Still 0 only when nothing matched.
  if (from == 0) return std::string(text);
  out.append(wide, from);
  return ToUtf8(out);
}

}  // namespace zeb
