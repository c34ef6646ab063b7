/*
 * Turns stored answer fields into screen labels and into a list that can stand inside a script. A
 * field passes the blank test first, then gets its letter prefix, and last is escaped and quoted.
 */
#include "console/voting/vote_labels.h"

#include <algorithm>

#include <fmt/format.h>

namespace zeb {

bool IsBlankField(const std::optional<std::string>& field) {
  return !field || std::all_of(field->begin(), field->end(), [](char c) { return c == ' '; });
}

std::string AnswerLabel(char letter, const std::optional<std::string>& field) {
  if (IsBlankField(field)) return {};
  return std::string(1, letter) + ") " + *field;
}

std::string JavaScriptStringEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\'': out += "\\'"; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '<': out += "\\x3C"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          // A \x escape takes exactly two hex digits, so the byte 0x07 becomes \x07 and a digit
          // after it in the text stays separate.
          out += fmt::format("\\x{:02X}", c);
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
          // U+2028 and U+2029 end a line inside a script.
          out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
          // Together with the loop's own step this passes over all three bytes of the character.
          i += 2;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  return out;
}

std::string AnswerArray(const AnswerFields& answers) {
  std::string out;
  for (int i = 0; i < 26; ++i) {
    if (IsBlankField(answers[i])) continue;
    // Testing out instead of i avoids a leading comma when A is blank: with B alone filled the
    // result is just "B) Blue" in its quotes.
    if (!out.empty()) out.push_back(',');
    out += '"';
    out += JavaScriptStringEscaped(AnswerLabel(static_cast<char>('A' + i), answers[i]));
    out += '"';
  }
  return out;
}

}  // namespace zeb
