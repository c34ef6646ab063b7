/*
 * Looks up and edits the entries of one INI file, keeping only its path: each lookup or edit loads
 * the text and parses it into a Document afresh, so a change made by another program is seen at
 * the next call. Edits get the whole new text from the Document and hand it to
 * ReplaceFileAtomically.
 */
#include "common/ini/ini_file.h"

#include <charconv>
#include <stdexcept>
#include <unordered_set>

#include "common/ini/ini_document.h"

namespace zeb {
namespace {

using ini::Document;
using ini::Fold;
using ini::Line;
using ini::Trim;

// A missing file counts as empty text, so reads find nothing in it and the first write creates it;
// one that exists but cannot be read still throws.
std::string Load(const std::filesystem::path& path) { return ReadFileIfExists(path).value_or(std::string()); }

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// from_chars takes no leading '+', so it is dropped first. The number must fill the whole text:
// "+12" gives 12, while "12x", an empty text or a number too large for long long gives nullopt.
std::optional<long long> ParseWholeNumber(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// Refuses what would not read back as the same entry: a line break would split the line, and a key
// starting with '[' or ';' would look like a header or a comment. The first character is taken
// after trimming, so " ;x" is refused too. A value may hold '=' or ';'.
void CheckIniEntry(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view s = Trim(section);
  const std::string_view k = Trim(key);
  if (s.empty() || HasLineBreak(section) || section.find(']') != std::string_view::npos) {
    throw std::invalid_argument("Invalid settings section name \"" + std::string(section) + "\"");
  }
  if (k.empty() || HasLineBreak(key) || key.find('=') != std::string_view::npos || k.front() == '[' ||
      k.front() == ';') {
    throw std::invalid_argument("Invalid settings key \"" + std::string(key) + "\"");
  }
  if (HasLineBreak(value)) {
    throw std::invalid_argument("The value of \"" + std::string(key) + "\" cannot hold a line break");
  }
}

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

bool IniFile::exists() const {
  std::error_code ec;
  return std::filesystem::is_regular_file(path_, ec);
}

std::optional<std::string> IniFile::read(std::string_view section, std::string_view key) const {
  const Document doc(Load(path_));
  const auto block = doc.find_section(section);
  if (!block) return std::nullopt;
  const auto line = doc.find_key(*block, key);
  if (!line) return std::nullopt;
  // Copied out, since the line's value is a view into text that goes with doc.
  return std::string(doc.lines()[*line].value);
}

std::string IniFile::read_string(std::string_view section, std::string_view key, std::string_view fallback) const {
  auto value = read(section, key);
  return value ? std::move(*value) : std::string(fallback);
}

int IniFile::read_int(std::string_view section, std::string_view key, int fallback) const {
  const auto value = read(section, key);
  if (!value) return fallback;
  const auto number = ParseWholeNumber(*value);
  // The range is checked before the cast: "3000000000" fits a long long but gives the fallback.
  if (!number || *number < INT32_MIN || *number > INT32_MAX) return fallback;
  return static_cast<int>(*number);
}

bool IniFile::read_bool(std::string_view section, std::string_view key, bool fallback) const {
  const auto value = read(section, key);
  if (!value) return fallback;
  const auto number = ParseWholeNumber(*value);
  // Any number but 0 is true, so "2" is true, while a word such as "yes" gives the fallback.
  return number ? *number != 0 : fallback;
}

bool IniFile::has_section(std::string_view section) const {
  return Document(Load(path_)).find_section(section).has_value();
}

bool IniFile::has_key(std::string_view section, std::string_view key) const { return read(section, key).has_value(); }

std::vector<std::string> IniFile::sections() const {
  const Document doc(Load(path_));
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const Line& line : doc.lines()) {
    // Names are compared folded but listed as first written: [Log] followed by [LOG] gives just
    // "Log".
    if (line.kind == Line::Kind::kSection && seen.insert(Fold(line.name)).second) names.emplace_back(line.name);
  }
  return names;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
  std::vector<std::string> names;
  for (auto& [key, value] : entries(section)) names.push_back(std::move(key));
  return names;
}

std::vector<IniFile::Entry> IniFile::entries(std::string_view section) const {
  const Document doc(Load(path_));
  std::vector<Entry> result;
  const auto block = doc.find_section(section);
  if (!block) return result;
  std::unordered_set<std::string> seen;
  for (std::size_t i = block->header + 1; i < block->end; ++i) {
    const Line& line = doc.lines()[i];
    // Of a repeated key only the first line counts, the one read() finds.
    if (line.kind == Line::Kind::kEntry && seen.insert(Fold(line.name)).second) {
      result.emplace_back(std::string(line.name), std::string(line.value));
    }
  }
  return result;
}

std::vector<IniFile::Entry> IniFile::lines(std::string_view section) const {
  const Document doc(Load(path_));
  std::vector<Entry> result;
  const auto block = doc.find_section(section);
  if (!block) return result;
  for (std::size_t i = block->header + 1; i < block->end; ++i) {
    const Line& line = doc.lines()[i];
    // Unlike in entries(), repeated keys are all kept, in file order.
    if (line.kind == Line::Kind::kEntry) result.emplace_back(std::string(line.name), std::string(line.value));
  }
  return result;
}

void IniFile::write(std::string_view section, std::string_view key, std::string_view value) const {
  // Checked before the file is loaded, so a refused entry leaves it untouched.
  CheckIniEntry(section, key, value);
  const Document doc(Load(path_));
  ReplaceFileAtomically(path_, doc.with_value(section, key, value));
}

void IniFile::write_int(std::string_view section, std::string_view key, long long value) const {
  write(section, key, std::to_string(value));
}

void IniFile::write_bool(std::string_view section, std::string_view key, bool value) const {
  write(section, key, value ? "1" : "0");
}

void IniFile::erase_key(std::string_view section, std::string_view key) const {
  const Document doc(Load(path_));
  // With nothing to remove nothing is written, so a missing file is not created.
  if (auto text = doc.without_key(section, key)) ReplaceFileAtomically(path_, *text);
}

void IniFile::erase_section(std::string_view section) const {
  const Document doc(Load(path_));
  if (auto text = doc.without_section(section)) ReplaceFileAtomically(path_, *text);
}

}  // namespace zeb
