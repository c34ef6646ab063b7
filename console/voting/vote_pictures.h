// The pictures the "Change" buttons of the voting panel may choose: the
// files of the data home's picture folders ("Conf/Picture Messages" first)
// whose names end in ".jpg", ".jpeg", ".png", ".gif" or ".swf". A choice is
// named by its path relative to the data home ("Conf/Picture Messages/a.jpg",
// the form the page's previews load through "/home-files/"); it must stay
// inside one of those folders.
//
// REQUIRES: loop thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings/paths.h"

namespace zeb {

struct PictureFolder {
  std::string folder;               // "Conf/Picture Messages"
  std::vector<std::string> files;   // relative to the data home, sorted
};

// Every picture folder, those that do not exist with no files.
std::vector<PictureFolder> ListVotePictures(const DataHome& home);

// The full path of a chosen picture. Throws std::invalid_argument (what():
// for the operator) for a path outside the folders, of another kind, or of
// a file that is not there.
std::filesystem::path ResolveVotePicture(const DataHome& home, std::string_view relative);

// A stored picture path relative to the data home, for the preview; empty
// when it lies outside the data home's picture folders.
std::string VotePictureRelative(const DataHome& home, std::string_view full_path);

}  // namespace zeb
