// Where the video window sits on the output screen for one template: the
// template's placement file, beside the template with the same name up to
// the first dot and ".ini" ("6 MSG.htm" -> "6 MSG.ini"), section "Position".
// A template without the file shows no video.
//
// Pure file work; any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/settings/paths.h"

namespace zeb {

inline constexpr std::string_view kPlacementSection = "Position";

// In output-screen pixels. The defaults are those of a first placement.
struct VideoPlacement {
  int left = 0;
  int top = 0;
  int height = 300;
  int width = 400;
  bool operator==(const VideoPlacement&) const = default;
};

// The placement file of a stored template name; nullopt for a name that
// does not resolve inside the templates folder.
std::optional<std::filesystem::path> PlacementFileFor(const DataHome& home, std::string_view stored_template);

// True when path is set and names an existing file.
bool IsExistingFile(const std::optional<std::filesystem::path>& path);

// Reads the keys the file has into placement; a missing key (or one that is
// not a whole number) keeps the value placement had. False when the file
// does not exist. Throws FileError when it exists but cannot be read.
bool ReadPlacement(const std::filesystem::path& file, VideoPlacement& placement);

// Writes Top, Left, Height and Width, creating the file when missing.
// Throws FileError.
void WritePlacement(const std::filesystem::path& file, const VideoPlacement& placement);

}  // namespace zeb
