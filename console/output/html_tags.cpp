/*
 * Copies seven keys of one INI section into a struct of plain strings; the parsed file lives only
 * for the call, and an exception from reading it passes straight to the caller.
 */
#include "console/output/html_tags.h"

#include "common/ini/ini_file.h"

namespace zeb {

HtmlTags LoadHtmlTags(const std::filesystem::path& html_tags_ini) {
  const IniFile ini(html_tags_ini);
  auto read = [&](const char* key) { return ini.read_string("HTMLTags", key, ""); };
  return HtmlTags{
      .SpeechWrapperTop1 = read("SpeechWrapperTop1"),
      .SpeechWrapperBottom1 = read("SpeechWrapperBottom1"),
      .SpeechWrapperTop2 = read("SpeechWrapperTop2"),
      .SpeechWrapperBottom2 = read("SpeechWrapperBottom2"),
      .FlashObject = read("FlashObject"),
      .Image = read("Image"),
      .HtmlFrame = read("HtmlFrame"),
  };
}

}  // namespace zeb
