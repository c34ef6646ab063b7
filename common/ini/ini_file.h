// A Windows-style INI file, named by its path. Every operation opens the
// file, reads or writes it and closes it again; nothing is kept open, so
// several programs of the suite may share one file.
//
// Sections and keys are compared without regard to (ASCII) case, and names
// and values are read with surrounding spaces and tabs trimmed, as Windows
// does. Lines starting with ';' are comments. When a section or key appears
// twice, the first one counts; the others are kept but ignored.
//
// Writes change only the lines they must and keep every other byte of the
// file: a changed key keeps its place, a new key goes after the last line of
// its section, a new section at the end of the file. New lines end with
// CR LF; LF-only files are read as well. Every write replaces the file
// atomically (see common/files/file_io.h) and throws FileError on failure.
//
// Not thread-safe per file; the programs use it from their loop thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/files/file_io.h"

namespace zeb {

class IniFile {
 public:
  using Entry = std::pair<std::string, std::string>;

  explicit IniFile(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }
  bool exists() const;

  // Reads. A missing file reads like an empty one; a file that exists but
  // cannot be read throws FileError.
  std::optional<std::string> read(std::string_view section, std::string_view key) const;
  std::string read_string(std::string_view section, std::string_view key, std::string_view fallback) const;
  // A value that is not a whole number (or does not fit an int) reads as fallback.
  int read_int(std::string_view section, std::string_view key, int fallback) const;
  // True for any non-zero whole number; a value that is not one reads as fallback.
  bool read_bool(std::string_view section, std::string_view key, bool fallback) const;

  bool has_section(std::string_view section) const;
  bool has_key(std::string_view section, std::string_view key) const;
  // Section names in file order, as spelled in the file.
  std::vector<std::string> sections() const;
  // Keys of a section in file order, as spelled in the file.
  std::vector<std::string> keys(std::string_view section) const;
  // Key=value pairs of a section in file order.
  std::vector<Entry> entries(std::string_view section) const;
  // Every key=value line of the section's first copy in file order, repeated
  // keys included: for files that are lists (a slideshow's images), not
  // settings.
  std::vector<Entry> lines(std::string_view section) const;

  // Writes one key, creating the file or section when missing.
  // REQUIRES: section and key are not blank and hold no line break; the key
  // holds no '=' and starts with neither '[' nor ';'; the section holds no
  // ']'; the value holds no line break. Otherwise std::invalid_argument.
  void write(std::string_view section, std::string_view key, std::string_view value) const;
  void write_int(std::string_view section, std::string_view key, long long value) const;
  void write_bool(std::string_view section, std::string_view key, bool value) const;  // "1" / "0"

  // Removes every line of the key in its section; no-op when absent.
  void erase_key(std::string_view section, std::string_view key) const;
  // Removes the section (every copy of it) with its lines; no-op when absent.
  void erase_section(std::string_view section) const;

 private:
  std::filesystem::path path_;
};

// Throws std::invalid_argument when the names or value cannot be written as
// one INI line (see IniFile::write).
void CheckIniEntry(std::string_view section, std::string_view key, std::string_view value);

}  // namespace zeb
