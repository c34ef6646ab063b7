/*
 * Splits INI text into lines, classifies each one, and builds edited copies of the text. The lines
 * are views into the text the document owns, and joining every line's text and ending gives the
 * input back byte for byte; the edits rest on this. Each edit finds its lines by folded, trimmed
 * names, then copies the others unchanged. Lookups use the first section of a name, while
 * without_section removes all of them.
 */
#include "common/ini/ini_document.h"

namespace zeb::ini {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

Line Parse(std::string_view text, std::string_view ending, bool first) {
  Line line;
  line.text = text;
  line.ending = ending;
  std::string_view body = text;
  // The mark is skipped only for classification; line.text keeps it, so a rewrite does not lose
  // it.
  if (first && body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
  // A CR left inside a line (a stray one) is not part of any name.
  std::string_view trimmed = Trim(body);
  while (!trimmed.empty() && trimmed.back() == '\r') trimmed = Trim(trimmed.substr(0, trimmed.size() - 1));
  if (trimmed.empty()) {
    line.kind = Line::Kind::kBlank;
  } else if (trimmed.front() == ';') {
    line.kind = Line::Kind::kComment;
  } else if (trimmed.front() == '[') {
    line.kind = Line::Kind::kSection;
    std::string_view inner = trimmed.substr(1);
    // Text after the bracket is ignored, and without a bracket the whole rest is the name: "[Log]
    // x" and "[Log" both give "Log".
    line.name = Trim(inner.substr(0, inner.find(']')));
  } else if (auto eq = trimmed.find('='); eq != std::string_view::npos && !Trim(trimmed.substr(0, eq)).empty()) {
    line.kind = Line::Kind::kEntry;
    line.name = Trim(trimmed.substr(0, eq));
    line.key_text = body.substr(0, body.find('='));
    line.value = Trim(trimmed.substr(eq + 1));
  } else {
    line.kind = Line::Kind::kOther;
  }
  return line;
}

void AppendLine(std::string& out, const Line& line) {
  out.append(line.text);
  out.append(line.ending);
}

std::string EntryLine(std::string_view key, std::string_view value) {
  std::string line;
  line.reserve(key.size() + value.size() + 3);
  line.append(key).append("=").append(value);
  return line;
}

}  // namespace

std::string Fold(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The views point into text_, not into the parameter, which has been moved from. "a\r\nb" gives
// "a" with ending "\r\n" and "b" with an empty ending; a final line break does not add an empty
// line.
Document::Document(std::string text) : text_(std::move(text)) {
  std::string_view rest = text_;
  while (!rest.empty()) {
    const auto lf = rest.find('\n');
    std::string_view text_part, ending;
    if (lf == std::string_view::npos) {
      text_part = rest;
      rest = {};
    } else {
      const bool crlf = lf > 0 && rest[lf - 1] == '\r';
      text_part = rest.substr(0, crlf ? lf - 1 : lf);
      ending = rest.substr(text_part.size(), crlf ? 2 : 1);
      rest.remove_prefix(lf + 1);
    }
    lines_.push_back(Parse(text_part, ending, lines_.empty()));
  }
}

std::optional<Document::Block> Document::find_section(std::string_view section) const {
  const std::string wanted = Fold(Trim(section));
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != Line::Kind::kSection || Fold(lines_[i].name) != wanted) continue;
    std::size_t end = i + 1;
    while (end < lines_.size() && lines_[end].kind != Line::Kind::kSection) ++end;
    return Block{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> Document::find_key(const Block& block, std::string_view key) const {
  const std::string wanted = Fold(Trim(key));
  for (std::size_t i = block.header + 1; i < block.end; ++i) {
    if (lines_[i].kind == Line::Kind::kEntry && Fold(lines_[i].name) == wanted) return i;
  }
  return std::nullopt;
}

// With a header at 0, a comment at 1, an entry at 2 and a blank at 3, the result is 3. A section
// without entries gives the line after its header. Lines of kind kOther count as content.
std::size_t Document::insertion_point(const Block& block) const {
  std::size_t after = block.header;
  for (std::size_t i = block.header + 1; i < block.end; ++i) {
    if (lines_[i].kind != Line::Kind::kBlank && lines_[i].kind != Line::Kind::kComment) after = i;
  }
  return after + 1;
}

// Handles three cases: a missing section is added at the end, an existing key has its line
// rewritten in place, and a new key goes in at the insertion point. Added lines end in CRLF even
// when the rest of the file uses LF.
std::string Document::with_value(std::string_view section, std::string_view key, std::string_view value) const {
  std::string out;
  out.reserve(text_.size() + section.size() + key.size() + value.size() + 8);
  const auto block = find_section(section);
  if (!block) {
    for (const Line& line : lines_) AppendLine(out, line);
    if (!lines_.empty() && lines_.back().ending.empty()) out.append(kCrLf);
    out.append("[").append(section).append("]").append(kCrLf);
    out.append(EntryLine(key, value)).append(kCrLf);
    return out;
  }
  if (const auto existing = find_key(*block, key)) {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (i == *existing) {
        // The key keeps its bytes in the file, and the line its line end.
        out.append(EntryLine(lines_[i].key_text, value)).append(lines_[i].ending);
      } else {
        AppendLine(out, lines_[i]);
      }
    }
    return out;
  }
  const std::size_t at = insertion_point(*block);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    AppendLine(out, lines_[i]);
    // The insertion point is at least 1, since it lies after the header, so this matches exactly
    // one line.
    if (i + 1 == at) {
      // Only the file's last line can lack an ending; without this the new entry would run on from
      // it.
      if (lines_[i].ending.empty()) out.append(kCrLf);
      out.append(EntryLine(key, value)).append(kCrLf);
    }
  }
  return out;
}

// Removes every copy of the key in the first matching block. Dropping just the first would let a
// later duplicate become the value that is read.
std::optional<std::string> Document::without_key(std::string_view section, std::string_view key) const {
  const auto block = find_section(section);
  if (!block || !find_key(*block, key)) return std::nullopt;
  const std::string wanted = Fold(Trim(key));
  std::string out;
  out.reserve(text_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const bool in_block = i > block->header && i < block->end;
    if (in_block && lines_[i].kind == Line::Kind::kEntry && Fold(lines_[i].name) == wanted) continue;
    AppendLine(out, lines_[i]);
  }
  return out;
}

std::optional<std::string> Document::without_section(std::string_view section) const {
  const std::string wanted = Fold(Trim(section));
  std::string out;
  out.reserve(text_.size());
  bool removed = false;
  bool skipping = false;
  for (const Line& line : lines_) {
    // The state changes only at headers, so a section's comments and blank lines go with it, and
    // lines before the first header stay.
    if (line.kind == Line::Kind::kSection) skipping = Fold(line.name) == wanted;
    if (skipping) {
      removed = true;
      continue;
    }
    AppendLine(out, line);
  }
  if (!removed) return std::nullopt;
  return out;
}

}  // namespace zeb::ini
