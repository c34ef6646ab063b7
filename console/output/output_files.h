// The small files the output writes for templates and outside programs, and
// the reading of templates. Each file is replaced whole (never half written);
// rendered files and the two-line files end with CR LF. Files read by our own
// pages are UTF-8; files for outside players are Windows-1252 where the
// player reads 8-bit text. Throw FileError on a write that fails.
// REQUIRES: loop thread (they touch the data home's shared files).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/settings/paths.h"
#include "common/text/text_file.h"

namespace zeb {

inline constexpr std::string_view kFlashTextFile = "flashtext.txt";
inline constexpr std::string_view kVideoClothFile = "videoscreen.txt";

// "flashtext.txt" in the templates folder: "&header=" + header, then
// "&message=" + message (whose own lines follow as further lines).
void WriteFlashTextFile(const DataHome& home, std::string_view header, std::string_view message);

// "videoscreen.txt" in the program folder: user + ": " + msg, no line end.
void WriteVideoClothFile(const DataHome& home, std::string_view user, std::string_view msg);

// A rendered file: the text with CR LF line ends and a final CR LF unless
// the text is empty.
void WriteRenderedFile(const std::filesystem::path& path, std::string_view text,
                       TextEncoding encoding = TextEncoding::kUtf8);

// The encoding an XML text declares for itself: Windows-1252 for
// "windows-1252" and the Latin-1 names, else UTF-8.
TextEncoding DeclaredXmlEncoding(std::string_view xml);

// A template file as UTF-8 text: UTF-8 as it stands, any other bytes taken
// as Windows-1252. A missing file gives empty text; throws FileError when it
// exists but cannot be read.
std::string ReadTemplateText(const std::filesystem::path& file);

// A BluffTitler show template as UTF-8 text: 5 bytes or more starting with a
// UTF-16 byte-order mark are decoded in that byte order (the mark dropped)
// and trimmed of blanks and control characters at both ends; any other file
// is 8-bit (Windows-1252) text; an empty or missing file gives empty text.
std::string ReadBluffTemplate(const std::filesystem::path& file);

}  // namespace zeb
