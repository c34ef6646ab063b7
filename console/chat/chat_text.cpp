/*
 * Cuts typed chat commands into their parts and cleans the text that is passed on to another user.
 * SplitRelay joins the steps: it trims, cleans control characters, splits at the first space and
 * strips the keyword from the first word. It does not check that the target is a number; callers
 * do that with IsDigitsOnly.
 */
#include "console/chat/chat_text.h"

#include "common/text/utf8.h"

namespace zeb {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// Works in one pass and does not look again at what it has joined together: "ususerer" without
// "user" gives "user".
std::string RemoveAllNoCase(std::string_view text, std::string_view word) {
  if (word.empty()) return std::string(text);
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    bool match = i + word.size() <= text.size();
    for (std::size_t k = 0; match && k < word.size(); ++k) match = LowerAscii(text[i + k]) == LowerAscii(word[k]);
    if (match) {
      i += word.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

bool IsDigitsOnly(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string CleanRelayBody(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_run = false;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    std::size_t length = DecodeUtf8At(text, i, c);
    if (length == 0) {  // not UTF-8: kept byte by byte, as the rest of the text is
      length = 1;
      c = 0xFFFD;
    }
    // Blanks already written before the break are taken back, and in_run swallows those after it:
    // "a \t b" becomes "a b". Blanks away from a break stay as typed.
    if (IsControl(c)) {
      while (!out.empty() && out.back() == ' ') out.pop_back();
      out.push_back(' ');
      in_run = true;
    } else if (c == ' ' && in_run) {
      // blanks beside the break belong to it
    } else {
      out.append(text.substr(i, length));
      in_run = false;
    }
    i += length;
  }
  return out;
}

RelayParts SplitRelay(std::string_view text) {
  // Cleaning comes before the split so that a line break can separate the target: "user7\nhi"
  // becomes "user7 hi". The second trim removes spaces that cleaning made at the ends, for
  // instance from a DEL.
  const std::string cleaned = CleanRelayBody(TrimBlanks(text));
  const std::string_view t = TrimBlanks(cleaned);
  const std::size_t space = t.find(' ');
  if (space == std::string_view::npos) return {.target_id = {}, .body = std::string(t)};
  return {.target_id = std::string(TrimBlanks(RemoveAllNoCase(TrimBlanks(t.substr(0, space + 1)), "user"))),
          .body = std::string(TrimBlanks(t.substr(space + 1)))};
}

}  // namespace zeb
