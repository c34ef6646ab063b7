/*
 * Runs TemplateSizeOf over a table of stored paths, each with the size expected or nullopt.
 */
#include "console/output/template_size.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(TemplateSizeTest, TheFirstSizedFolderNamesTheSize) {
  struct Case {
    const char* stored;
    std::optional<TemplateSize> size;
  };
  // The accepted paths cover both slashes, a capital "X", a sized folder below another one, and
  // two sized folders, where the outer one wins. Among the refused, "800x" has an empty height,
  // and 99999 passes the length check but exceeds the largest size.
  const Case cases[] = {
      {"800x600\\Blue Whirl\\6 MSG.htm", TemplateSize{800, 600}},
      {"1920x1080/Blue Circles/chat.htm", TemplateSize{1920, 1080}},
      {"Venue\\1280X720\\night.htm", TemplateSize{1280, 720}},
      {"Venue\\1024x768\\800x600\\a.htm", TemplateSize{1024, 768}},
      {"800x600.htm", std::nullopt},       // a file's name is not its folder
      {"Shows\\title.htm", std::nullopt},
      {"800x\\a.htm", std::nullopt},
      {"10x10\\a.htm", std::nullopt},      // no screen is that small
      {"99999x600\\a.htm", std::nullopt},
      {"800x600px\\a.htm", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TemplateSizeOf(c.stored), c.size) << c.stored;
}

}  // namespace
}  // namespace zeb
