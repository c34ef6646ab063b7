// The two lists of the update manager: the published update list
// "updatefiles.ini" (one section per update: "filename", "updatemessage",
// "rt") and the installed list "InstalledUpdates.ini" (one section per
// installed update, "Date"). Section names compare without regard to case.
// Loop thread or the update worker; each call opens and closes its file.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/ini/ini_file.h"
#include "common/loop/event_loop.h"

namespace zeb {

struct PublishedUpdate {
  std::string section;
  std::string filename;
  std::string message;
  bool reset_terms = false;  // "rt"
};

// The updates of the list in ascending order of their section names,
// ignoring case; a section given twice counts once. Throws FileError.
std::vector<PublishedUpdate> ReadUpdateList(const IniFile& list);

// The section names of the installed list, lower-cased. A missing file is an
// empty list. Throws FileError.
std::set<std::string> ReadInstalledUpdates(const IniFile& installed);
bool IsInstalled(const std::set<std::string>& installed, std::string_view section);

// Writes "Date" = when, as "dd mmm yy - hh:nn:ss  ", into section.
// Throws FileError.
void RecordInstalled(const IniFile& installed, const std::string& section, WallTime when);

// True for a name that can only mean a file of the update folder: not empty,
// no folder part, no "." or "..", no control character.
bool IsPlainFileName(std::string_view name);

}  // namespace zeb
