#include "console/server/attachment.h"

#include <cstdio>

namespace zeb {

namespace {

// name without path separators, quotes or control characters, trimmed;
// empty when nothing of a name is left.
std::string CleanFileName(std::string_view name) {
  std::string clean;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == '"' || c == ':') continue;
    clean += c;
  }
  const auto first = clean.find_first_not_of(' ');
  clean = first == std::string::npos ? std::string() : clean.substr(first, clean.find_last_not_of(' ') - first + 1);
  if (clean == "." || clean == "..") clean.clear();
  return clean;
}

}  // namespace

std::string DownloadFileName(std::string_view name, std::string_view fallback, std::string_view extension) {
  std::string clean = CleanFileName(name);
  // The fallback is made of stored data too (a group's name).
  if (clean.empty()) clean = CleanFileName(fallback);
  if (clean.empty()) clean = "download";
  return clean + std::string(extension);
}

// file_name must hold no quotes or control characters, as ASCII goes between the quotes unescaped.
// "é" (bytes C3 A9) gives "__" and "%C3%A9".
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

}  // namespace zeb
