// Where the update server keeps its files. The "SETUP" UpdateServer setting
// is the server's base address; every file lies in its folder "v4updates/":
// the update list "updatefiles.ini", each update's archive and the archive's
// signature (archive name + ".sig"). The console's update check and the
// update manager both build their addresses here, so one setting serves both.
// Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace zeb {

inline constexpr std::string_view kUpdateFolder = "v4updates/";
inline constexpr std::string_view kUpdateListName = "updatefiles.ini";
inline constexpr std::string_view kSignatureSuffix = ".sig";

// The address of the "v4updates/" folder, ending in "/". A setting that
// already names that folder, or the list inside it, is taken as it stands.
// Empty for a blank setting.
std::string UpdateFolderUrl(std::string_view update_server);

// The folder's "updatefiles.ini"; empty for a blank setting.
std::string UpdateListUrl(std::string_view update_server);

// A file of the folder; the name is percent-encoded, so it stays one path
// segment. Empty for a blank setting.
std::string UpdateFileUrl(std::string_view update_server, std::string_view file_name);

}  // namespace zeb
