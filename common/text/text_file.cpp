/*
 * Builds the complete content in memory and hands it over in one ReplaceFileAtomically call, so
 * nothing is written until line ends, NULs and code page are dealt with.
 */
#include "common/text/text_file.h"

#include "common/text/code_page.h"

namespace zeb {
namespace {

// Taken by value because the NULs are erased in place.
std::string Encoded(std::string text, TextEncoding encoding) {
  // Readers of text files take a NUL for the end of the text.
  std::erase(text, '\0');
  return encoding == TextEncoding::kWindows1252 ? Utf8ToWindows1252(text) : text;
}

}  // namespace

std::string WithCrLfLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      out.append("\r\n");
      // Skips the LF of a CR LF pair, which would otherwise count as a second line end; text
      // already in CR LF comes out unchanged.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out.append("\r\n");
    } else {
      out.push_back(c);
    }
  }
  return out;
}

void WriteTextFile(const std::filesystem::path& path, std::string_view text, TextEncoding encoding) {
  ReplaceFileAtomically(path, Encoded(WithCrLfLineEnds(text), encoding));
}

void WriteTextFileLines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                        TextEncoding encoding) {
  std::string text;
  // A line break inside an entry is normalised too, so that entry becomes several lines. An empty
  // list writes an empty file.
  for (const auto& line : lines) text.append(WithCrLfLineEnds(line)).append("\r\n");
  ReplaceFileAtomically(path, Encoded(std::move(text), encoding));
}

}  // namespace zeb
