/*
 * Keeps the screen options and names in memory and mirrors them in an ini file. Reads are answered
 * from memory, and Load replaces all of it from the file. Setters write the file first and change
 * memory afterwards, so a failed write throws with the old values still in force.
 */
#include "console/output/screen_settings.h"

#include <stdexcept>

namespace zeb {
namespace {

constexpr std::string_view kOptions = "Options";
constexpr std::string_view kFitTemplate = "FitTemplate";
constexpr std::string_view kNames = "Names";

// Takes off blanks and tabs but no other control characters, so a trailing line break is still
// there for SetName to refuse.
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

ScreenSettings::ScreenSettings(const std::filesystem::path& conf_folder) : ini_(conf_folder / kScreensIni) {}

void ScreenSettings::Load() {
  // Reset before reading, so a read that throws leaves the defaults and not the values of an
  // earlier load.
  fit_template_ = false;
  names_.clear();
  fit_template_ = ini_.read_bool(kOptions, kFitTemplate, false);
  // A key with nothing after the "=" counts as no name.
  for (const auto& [id, name] : ini_.entries(kNames))
    if (!name.empty()) names_.emplace(id, name);
}

void ScreenSettings::SetFitTemplate(bool on) {
  ini_.write_bool(kOptions, kFitTemplate, on);
  fit_template_ = on;
}

std::string ScreenSettings::NameOf(const std::string& screen_id) const {
  const auto it = names_.find(screen_id);
  return it == names_.end() ? std::string() : it->second;
}

void ScreenSettings::SetName(const std::string& screen_id, std::string_view name) {
  const std::string trimmed = Trimmed(name);
  if (trimmed.size() > kMaxScreenName)
    throw std::invalid_argument("A screen name has at most " + std::to_string(kMaxScreenName) + " characters");
  // Unsigned, so that bytes of non-ASCII letters, 0x80 and up, are not taken for negative values
  // and refused. A line break let through would split the ini entry in two.
  for (unsigned char c : trimmed)
    if (c < 0x20 || c == 0x7f) throw std::invalid_argument("A screen name cannot hold control characters");
  if (trimmed.empty()) {
    ini_.erase_key(kNames, screen_id);
    names_.erase(screen_id);
    return;
  }
  ini_.write(kNames, screen_id, trimmed);
  names_[screen_id] = trimmed;
}

}  // namespace zeb
