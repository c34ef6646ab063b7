// A new data home gets what the program ships (assets/: the Templates
// folder with the default templates, "Templates.ini", "HTMLTags.ini", the
// player files, emoticons, icons and quick images). Only missing files are
// copied: an operator's file is never overwritten. The demo home adds a
// "zebconf.ini" for a night without hardware.
//
// Runs before the console opens anything in the home; main thread.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace zeb {

class DataHome;

// The folders of assets/ that mirror a data home.
inline constexpr const char* kShippedFolders[] = {"Conf", "User Guide"};

// Where the shipped files are: explicit when given, else "share/zeb/assets"
// beside the installed program (program_path's folder's parent), else the
// source tree the program was built from. nullopt when none exists.
std::optional<std::filesystem::path> FindAssets(const std::filesystem::path& explicit_dir,
                                                const std::filesystem::path& program_path);

// True when the console has never run on the home (it has no database yet),
// even if an installer has put a "zebconf.ini" there beforehand.
bool IsNewDataHome(const DataHome& home);

// Copies every regular file of the shipped folders that the home lacks;
// returns the files copied (relative to the home). Symbolic links in assets
// are not followed. Throws std::filesystem::filesystem_error when a folder
// cannot be made or a file cannot be copied.
std::vector<std::filesystem::path> SeedDataHome(const DataHome& home, const std::filesystem::path& assets);

// The user guide the build printed ("userguide.pdf" of the built web pages)
// into "User Guide/userguide.pdf" when the home has none; returns whether it
// was copied. A build without the PDF copies nothing. Throws
// std::filesystem::filesystem_error when it cannot be copied.
bool SeedUserGuide(const DataHome& home, const std::filesystem::path& web_root);

// Writes the demo "zebconf.ini" unless the home has one: the built-in
// virtual modem as the port, the session named after the weekday, the
// default templates, the terms taken as agreed, configuration done.
void WriteDemoSettings(const DataHome& home);

}  // namespace zeb
