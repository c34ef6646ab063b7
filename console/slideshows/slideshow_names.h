// Slideshow names become file names in the slideshows folder (name + ".ini")
// and values of the schedule files; library images are files of the
// slideshow image library. These checks keep either kind of name inside its
// folder and holdable by the file systems the suite runs on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zeb {

inline constexpr std::string_view kNoPlaylistName = "You must give a Playlist Name";

// Why name cannot be a slideshow's name (the operator's text), or nullopt
// when it can. An empty name answers kNoPlaylistName.
std::optional<std::string> SlideShowNameProblem(std::string_view name);

// The same rules for a file name of the image library; an empty name is
// refused as well.
std::optional<std::string> LibraryFileNameProblem(std::string_view name);

}  // namespace zeb
