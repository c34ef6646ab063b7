/*
 * Finds a screen size in a stored template path by testing its folders from left to right. Each
 * folder is split at its first "x" and both halves must be whole numbers within the limits.
 */
#include "console/output/template_size.h"

#include <charconv>

namespace zeb {
namespace {

constexpr int kSmallest = 100;
constexpr int kLargest = 16384;

std::optional<int> Dimension(std::string_view digits) {
  // Five digits are enough for kLargest and keep the value far below the overflow of int.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops at the first character that is not a digit, so "600px" would pass as 600
  // without the test of end.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (value < kSmallest || value > kLargest) return std::nullopt;
  return value;
}

std::optional<TemplateSize> SizeFromFolder(std::string_view folder) {
  const auto x = folder.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  // Splitting at the first "x" leaves any further one in the height: "800x600x2" gives "600x2",
  // which Dimension refuses.
  const auto width = Dimension(folder.substr(0, x));
  const auto height = Dimension(folder.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return TemplateSize{*width, *height};
}

}  // namespace

std::optional<TemplateSize> TemplateSizeOf(std::string_view stored_template) {
  std::size_t start = 0;
  for (;;) {
    const auto slash = stored_template.find_first_of("\\/", start);
    // The last part is the file's own name, not a folder.
    if (slash == std::string_view::npos) return std::nullopt;
    // For "Venue\1280X720\night.htm" the part 0 to 5 has no size, start becomes 6, and the part up
    // to 14 gives 1280 by 720.
    if (auto size = SizeFromFolder(stored_template.substr(start, slash - start))) return size;
    start = slash + 1;
  }
}

}  // namespace zeb
