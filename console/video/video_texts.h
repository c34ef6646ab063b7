// What the video input says to the operator, and the captions that change.
#pragma once

#include <string_view>

namespace zeb::video_texts {

inline constexpr std::string_view kNoSource = "No video source selected";
inline constexpr std::string_view kSingleMonitor = "You must have the Ouptput Monitor enabled to activate video";
// Serves two cases: an empty choice in the template box, and a save when the current template
// yields no placement file.
inline constexpr std::string_view kNoTemplateChosen = "You have not selected a template";
inline constexpr std::string_view kTemplateNotFound = "The Template File for Video you have selected can not be found";
// Not a refusal: the save route sends it as "message" with the file name.
inline constexpr std::string_view kSnapshotSaved = "Snapshot Image has been saved in your Picture Messages Directory";
inline constexpr std::string_view kNoSnapshot = "There is no snapshot to save";
inline constexpr std::string_view kNotJpeg = "The snapshot is not a JPEG picture";
inline constexpr std::string_view kVideoNotShown = "The video is not shown";

// ToJson picks between these two captions by whether there is a device. The outer spaces are part
// of the text the pages receive.
inline constexpr std::string_view kBoxCaption = "  Video Template Setup ";
inline constexpr std::string_view kBoxCaptionDisabled = "  Video Template Setup   DISABLED  ";
inline constexpr std::string_view kShowVideo = "Show video";
inline constexpr std::string_view kHideVideo = "Hide video";

}  // namespace zeb::video_texts
