// The Content-Disposition of a download, for every route that hands the
// browser a file to save under a chosen name. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace zeb {

// The name a download is saved under: name (or fallback when it is blank,
// or "download" when both are) without path separators, quotes or control
// characters, plus extension,
// which is appended even when the name ends in it already, as the save
// dialogs always did ("history.txt" gives "history.txt.txt").
std::string DownloadFileName(std::string_view name, std::string_view fallback, std::string_view extension);

// "attachment" with an ASCII filename (other bytes as "_") and the UTF-8
// filename*.
std::string AttachmentDisposition(const std::string& file_name);

}  // namespace zeb
