// The intake's text rules on UTF-8 texts: trimming as the console always did
// it (every character up to and including the blank goes from both ends),
// counting characters rather than bytes, and comparing or replacing without
// regard to case (folding as in wide_text.h).
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zeb {

std::string_view TrimText(std::string_view text);

// Characters (code points); an invalid byte counts as one.
std::size_t CharacterCount(std::string_view text);

bool EqualsNoCase(std::string_view a, std::string_view b);

// Every occurrence of find, scanning left to right and not re-reading what
// was put in, replaced by replacement. An empty find changes nothing.
std::string ReplaceAllNoCase(std::string_view text, std::string_view find, std::string_view replacement);
inline std::string RemoveAllNoCase(std::string_view text, std::string_view find) {
  return ReplaceAllNoCase(text, find, {});
}

}  // namespace zeb
