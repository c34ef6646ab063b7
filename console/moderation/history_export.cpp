/*
 * Builds the name and the body of the history download, leaving name cleaning and line-end
 * conversion to shared helpers.
 */
#include "console/moderation/history_export.h"

#include "common/text/text_file.h"

namespace zeb {

std::string HistoryExportFileName(std::string_view name) {
  return DownloadFileName(name, kHistoryExportName, ".txt");
}

std::string HistoryExportText(const std::vector<std::string>& lines) {
  std::string text;
  // The last line is ended too, and no lines give an empty text.
  for (const std::string& line : lines) text += WithCrLfLineEnds(line) + "\r\n";
  return text;
}

}  // namespace zeb
