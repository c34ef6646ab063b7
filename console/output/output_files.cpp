/*
 * Reads templates of mixed encodings into UTF-8 and writes the small text files that pages and
 * outside players read. Reading settles the encoding from the bytes themselves, by a byte-order
 * mark or a UTF-8 check, so callers handle UTF-8 only. Writing goes through the shared text file
 * functions, which get the target encoding.
 */
#include "console/output/output_files.h"

#include <algorithm>
#include <cctype>

#include "common/files/file_io.h"
#include "common/text/code_page.h"
#include "common/text/utf8.h"

namespace zeb {
namespace fs = std::filesystem;
namespace {


// Windows-1252 text with accents rarely passes as UTF-8: a lone E9 ("é") fails the check and is
// converted. Plain ASCII is the same in both.
std::string AsUtf8(std::string bytes) { return IsValidUtf8(bytes) ? bytes : Windows1252ToUtf8(bytes); }


// An odd byte at the end is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool big_endian) {
  std::string out;
  auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return big_endian ? (a << 8 | b) : (b << 8 | a);
  };
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t cp = unit(i);
    // Joins a surrogate pair: D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600, all in hex. The
    // test on i + 3 makes sure the second unit is whole.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    // A surrogate without its partner has no valid UTF-8 form, so it becomes the replacement
    // character.
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
    AppendUtf8(out, cp);
  }
  return out;
}

std::string TrimmedOfControls(std::string text) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  const auto first = std::find_if_not(text.begin(), text.end(), blank);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  // In text of blanks alone, first is the end and last the beginning, so the range must not be
  // used.
  return first < last ? std::string(first, last) : std::string();
}

}  // namespace

void WriteFlashTextFile(const DataHome& home, std::string_view header, std::string_view message) {
  WriteTextFileLines(home.templates() / kFlashTextFile,
                     {"&header=" + std::string(header), "&message=" + std::string(message)});
}

void WriteVideoClothFile(const DataHome& home, std::string_view user, std::string_view msg) {
  WriteTextFile(home.root() / kVideoClothFile, std::string(user) + ": " + std::string(msg), TextEncoding::kWindows1252);
}

void WriteRenderedFile(const fs::path& path, std::string_view text, TextEncoding encoding) {
  if (text.empty() || text.back() == '\n' || text.back() == '\r') {
    WriteTextFile(path, text, encoding);
    return;
  }
  std::string ended(text);
  ended.append("\r\n");
  WriteTextFile(path, ended, encoding);
}

TextEncoding DeclaredXmlEncoding(std::string_view xml) {
  const std::size_t end = xml.find("?>");
  // Eight characters leave room for a three-byte UTF-8 mark before "<?xml".
  if (xml.substr(0, std::min<std::size_t>(xml.size(), 8)).find("<?xml") == std::string_view::npos ||
      end == std::string_view::npos)
    return TextEncoding::kUtf8;
  std::string declaration(xml.substr(0, end));
  std::transform(declaration.begin(), declaration.end(), declaration.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* name : {"windows-1252", "iso-8859-1", "latin1", "latin-1", "cp1252"})
    if (declaration.find(name) != std::string::npos) return TextEncoding::kWindows1252;
  return TextEncoding::kUtf8;
}

std::string ReadTemplateText(const fs::path& file) {
  auto bytes = ReadFileIfExists(file);
  return bytes ? AsUtf8(std::move(*bytes)) : std::string();
}

std::string ReadBluffTemplate(const fs::path& file) {
  auto bytes = ReadFileIfExists(file);
  if (!bytes || bytes->empty()) return {};
  const std::string_view b = *bytes;
  // A four-byte file, the mark and one character, is still read as 8-bit text.
  if (b.size() >= 5 && (b.substr(0, 2) == "\xFF\xFE" || b.substr(0, 2) == "\xFE\xFF"))
    return TrimmedOfControls(Utf16ToUtf8(b.substr(2), b[0] == '\xFE'));
  return AsUtf8(std::move(*bytes));
}

}  // namespace zeb
