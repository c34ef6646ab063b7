/*
 * Implements the text rules the campaign editors share: a length limit counted in code points, and
 * an ASCII-only test.
 */
#include "console/campaigns/campaign_texts.h"

#include "common/text/utf8.h"

namespace zeb {
namespace {

// Characters (code points); an invalid byte counts as one.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    char32_t c;
    const std::size_t length = DecodeUtf8At(text, i, c);
    // Length 0 means no valid sequence starts here; stepping one byte keeps the loop from standing
    // still.
    i += length == 0 ? 1 : length;
  }
  return count;
}

}  // namespace

void CheckReplyText(std::string_view text, std::string_view field) {
  // 160 characters pass, 161 throw, however many bytes they take.
  if (CharacterCount(text) > kReplyTextLimit)
    throw std::invalid_argument(std::string(field) + " holds at most " + std::to_string(kReplyTextLimit) +
                                " characters");
}

bool IsLettersAndDigits(std::string_view text) {
  for (const char c : text) {
    // Explicit ranges keep the answer independent of the locale; any byte of "é" fails.
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

}  // namespace zeb
