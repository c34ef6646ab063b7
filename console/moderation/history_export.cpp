#include "console/moderation/history_export.h"

#include <cstdio>

#include "common/text/text_file.h"
#include "console/moderation/text_trim.h"

namespace zeb {

std::string HistoryExportFileName(std::string_view name) {
  std::string clean;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == '"' || c == ':') continue;
    clean += c;
  }
  clean = Trimmed(clean);
  if (clean.empty() || clean == "." || clean == "..") clean = kHistoryExportName;
  return clean + ".txt";
}

std::string AttachmentDisposition(const std::string& file_name) {
  std::string ascii, encoded;
  for (const char c : file_name) {
    const auto u = static_cast<unsigned char>(c);
    ascii += u < 0x80 ? c : '_';
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '.' || c == '-' ||
        c == '_') {
      encoded += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", u);
      encoded += hex;
    }
  }
  return "attachment; filename=\"" + ascii + "\"; filename*=UTF-8''" + encoded;
}

std::string HistoryExportText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += WithCrLfLineEnds(line) + "\r\n";
  return text;
}

}  // namespace zeb
