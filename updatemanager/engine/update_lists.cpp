/*
 * Turns the two ini lists into values the update check can compare. Section names are the identity
 * of an update, and they are lower-cased wherever they are compared, so both lists may spell them
 * differently. The spelling of the published list is kept for display and for the record.
 */
#include "updatemanager/engine/update_lists.h"

#include <algorithm>
#include <cctype>

#include "common/text/date_format.h"

namespace zeb {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::vector<PublishedUpdate> ReadUpdateList(const IniFile& list) {
  std::vector<PublishedUpdate> updates;
  std::set<std::string> seen;
  for (const auto& section : list.sections()) {
    // The first spelling wins: after "Update1", a section "UPDATE1" is dropped.
    if (!seen.insert(Lower(section)).second) continue;
    updates.push_back({.section = section,
                       .filename = list.read_string(section, "filename", ""),
                       .message = list.read_string(section, "updatemessage", ""),
                       .reset_terms = list.read_bool(section, "rt", false)});
  }
  // The order is that of text, not of numbers: "Update10" comes before "Update2".
  std::stable_sort(updates.begin(), updates.end(),
                   [](const auto& a, const auto& b) { return Lower(a.section) < Lower(b.section); });
  return updates;
}

std::set<std::string> ReadInstalledUpdates(const IniFile& installed) {
  std::set<std::string> names;
  for (const auto& section : installed.sections()) names.insert(Lower(section));
  return names;
}

bool IsInstalled(const std::set<std::string>& installed, std::string_view section) {
  // Expects a set from ReadInstalledUpdates(), whose names are already lower-cased.
  return installed.contains(Lower(section));
}

void RecordInstalled(const IniFile& installed, const std::string& section, WallTime when) {
  installed.write(section, "Date", FormatDateTime("dd mmm yy - hh:nn:ss  ", when));
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and taken for control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  return true;
}

}  // namespace zeb
