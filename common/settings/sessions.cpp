/*
 * Keeps session names as keys of one INI section, with the creation time as value, and writes the
 * version file. Adding checks the name first and then writes; listing reads the keys afresh and
 * sorts them, so the order in the file does not matter.
 */
#include "common/settings/sessions.h"

#include <algorithm>
#include <stdexcept>

#include "common/ini/ini_document.h"
#include "common/text/date_format.h"

namespace zeb {

std::vector<std::string> ReadSessionNames(const IniFile& sessions) {
  auto names = sessions.keys(kSessionsSection);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const auto fa = ini::Fold(a), fb = ini::Fold(b);
    // Names that differ only in case fall back to byte order, which keeps the result fixed
    // although std::sort is not stable.
    return fa != fb ? fa < fb : a < b;
  });
  return names;
}

std::vector<std::string> SessionChoices(const IniFile& sessions) {
  std::vector<std::string> choices{std::string(kDefaultSessionName)};
  for (auto& name : ReadSessionNames(sessions)) choices.push_back(std::move(name));
  return choices;
}

void AddSession(const IniFile& sessions, std::string_view name, WallTime now) {
  // Trimming first makes a name of blanks count as empty, and the empty check must precede front()
  // below.
  name = ini::Trim(name);
  if (name.empty()) throw std::invalid_argument("The session name is empty");
  if (name.find_first_of("=\r\n") != std::string_view::npos || name.front() == '[' || name.front() == ';') {
    throw std::invalid_argument("A session name cannot hold \"=\" or a line break, nor start with \"[\" or \";\"");
  }
  sessions.write(kSessionsSection, name, FormatDateTime(kSessionTimeFormat, now));
}

void RemoveSession(const IniFile& sessions, std::string_view name) { sessions.erase_key(kSessionsSection, name); }

void WriteFilerVersion(const IniFile& current_version, std::string_view dotted_version) {
  std::string digits;
  for (const char c : dotted_version) {
    if (c != '.') digits.push_back(c);
  }
  current_version.write("Version", "FilerVersion", digits);
}

}  // namespace zeb
