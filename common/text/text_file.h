// Text files written whole for outside programs (players, templates, history
// exports): the content is replaced atomically and every line ends with
// CR LF. Text is given in UTF-8 and written in UTF-8 or, for players that
// need it, in Windows-1252. A NUL in the text is left out: readers of
// text files take it for the end. Any thread; throws FileError.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/file_io.h"

namespace zeb {

enum class TextEncoding { kUtf8, kWindows1252 };

// Turns every CR LF, lone LF and lone CR into CR LF.
std::string WithCrLfLineEnds(std::string_view text);

// Writes text with its line ends made CR LF (no line end is added at the end).
void WriteTextFile(const std::filesystem::path& path, std::string_view text,
                   TextEncoding encoding = TextEncoding::kUtf8);

// Writes each line followed by CR LF.
void WriteTextFileLines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                        TextEncoding encoding = TextEncoding::kUtf8);

}  // namespace zeb
