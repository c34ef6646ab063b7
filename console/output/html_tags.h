// The operator's HTML fragments from "HTMLTags.ini" in the templates folder
// (section "HTMLTags"): the two speech-bubble styles and the picture and
// Flash snippet patterns. Read once at start-up; a missing file or key gives
// empty text. Plain data; loop thread.
#pragma once

#include <filesystem>
#include <string>

namespace zeb {

struct HtmlTags {
  std::string SpeechWrapperTop1, SpeechWrapperBottom1;  // BubbleTracker 0
  std::string SpeechWrapperTop2, SpeechWrapperBottom2;  // BubbleTracker 1
  std::string FlashObject;  // with the placeholder "{FlashFile}"
  std::string Image;        // with the placeholder "{ImageFile}"
  // A page of our own shown where a Flash movie was (a quick screen made in
  // HTML), with the placeholder "{HtmlFile}". Empty: such pages use the
  // FlashObject pattern.
  std::string HtmlFrame;
};

// Throws FileError when the file exists but cannot be read.
HtmlTags LoadHtmlTags(const std::filesystem::path& html_tags_ini);

}  // namespace zeb
