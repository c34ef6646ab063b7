// The parsed lines of one INI file's text, and the edits IniFile makes to it.
// Internal to common/ini: each edit returns the new text, in which every line
// it does not touch keeps its bytes and its own line end.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeb::ini {

// ASCII lower case, for comparing names.
std::string Fold(std::string_view name);
// Without surrounding spaces and tabs.
std::string_view Trim(std::string_view text);

struct Line {
  enum class Kind { kBlank, kComment, kSection, kEntry, kOther };
  std::string_view text;    // without its line end
  std::string_view ending;  // "\r\n", "\n" or "" (only the last line)
  Kind kind = Kind::kBlank;
  std::string_view name;    // section name or key, trimmed
  std::string_view key_text;  // an entry's text before its '=', as written
  std::string_view value;   // entry value, trimmed
};

class Document {
 public:
  // Lines point into the text, which the document keeps.
  explicit Document(std::string text);
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  const std::vector<Line>& lines() const { return lines_; }

  // Lines [header, end) of a section: its header and everything up to the
  // next header.
  struct Block {
    std::size_t header, end;
  };
  // The first block with this name.
  std::optional<Block> find_section(std::string_view section) const;
  // The first entry line of a key within a block.
  std::optional<std::size_t> find_key(const Block& block, std::string_view key) const;
  // Where a new key of the block goes: after its last line that is neither
  // blank nor a comment.
  std::size_t insertion_point(const Block& block) const;

  std::string with_value(std::string_view section, std::string_view key, std::string_view value) const;
  // nullopt when there is nothing to remove.
  std::optional<std::string> without_key(std::string_view section, std::string_view key) const;
  std::optional<std::string> without_section(std::string_view section) const;

 private:
  std::string text_;
  std::vector<Line> lines_;
};

}  // namespace zeb::ini
