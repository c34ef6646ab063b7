// A snapshot from the video, kept in the picture library folder as a JPEG
// named after the moment it is saved ("Mon-21-Dec-26-06-30-41.jpg"), so the
// library lists it beside the guests' pictures.
//
// Pure file work; any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/loop/event_loop.h"
#include "common/settings/paths.h"

namespace zeb {

// "ddd-dd-mmm-yy-hh-nn-ss" of t + ".jpg".
std::string SnapshotFileName(WallTime t);

// Writes the picture into the picture library folder (made when missing)
// under SnapshotFileName(t), whole or not at all; a name already taken gets
// " 2", " 3", ... before ".jpg" rather than replacing an earlier snapshot.
// Returns the file written. Throws FileError.
std::filesystem::path SaveSnapshot(const DataHome& home, std::string_view jpeg, WallTime t);

}  // namespace zeb
