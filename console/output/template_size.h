// The screen size a template was made for, as its folder says: templates
// live under a folder named "<width>x<height>" ("800x600\Blue Whirl\6
// MSG.htm"). Any thread.
#pragma once

#include <optional>
#include <string_view>

namespace zeb {

struct TemplateSize {
  int width = 0;
  int height = 0;
  bool operator==(const TemplateSize&) const = default;
};

// The first folder of the stored template path (either slash) named like
// "1920x1080"; nullopt when none is, or the size is not a plausible screen.
std::optional<TemplateSize> TemplateSizeOf(std::string_view stored_template);

}  // namespace zeb
