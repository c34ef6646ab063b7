// Trimming as the desktop toolkit's Trim did it: every character up to and
// including the blank (controls, line breaks) goes from both ends. Pure;
// any thread.
#pragma once

#include <string>
#include <string_view>

namespace zeb {

inline std::string_view TrimView(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

inline std::string Trimmed(std::string_view text) { return std::string(TrimView(text)); }

inline bool IsBlank(std::string_view text) { return TrimView(text).empty(); }

}  // namespace zeb
