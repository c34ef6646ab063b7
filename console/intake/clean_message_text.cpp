/*
 * Strips four fixed texts in array order, so what an earlier removal joins up can still be caught
 * by a later one.
 */
#include "console/intake/clean_message_text.h"

#include <array>

#include "console/intake/text_case.h"

namespace zeb {

std::string CleanMessageText(std::string_view text) {
  static constexpr std::array<std::string_view, 4> kRemoved = {"\\", "drop table", "exec", "';"};
  std::string out(text);
  for (std::string_view removed : kRemoved) out = RemoveAllNoCase(out, removed);
  return out;
}

}  // namespace zeb
