/*
 * Makes one CSV field in two steps: the formula guard may put an apostrophe in front, and only the
 * result of that is checked for characters that need quoting.
 */
#include "common/text/csv_field.h"

#include <algorithm>

namespace zeb {

bool LooksLikeAFormula(std::string_view text) {
  if (text.empty()) return false;
  switch (text.front()) {
    case '=':
    case '@':
    case '\t':
    case '\r':
    case '\0':
      return true;
    case '+':
    case '-': {
      const std::string_view rest = text.substr(1);
      // A sign alone (the all-groups export's group without members) is text.
      return !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    default:
      return false;
  }
}

std::string CsvField(std::string_view text) {
  std::string field = LooksLikeAFormula(text) ? "'" + std::string(text) : std::string(text);
  // Tested after the apostrophe is added, so =a,b comes out as "'=a,b" with the apostrophe inside
  // the quotes.
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (const char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace zeb
