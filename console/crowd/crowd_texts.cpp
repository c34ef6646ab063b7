/*
 * Splits the crowd's file into texts tagged with their heading and a separate list of names;
 * loading only reads the file and leaves the rest to the parser.
 */
#include "console/crowd/crowd_texts.h"

#include <sstream>

#include "common/files/file_io.h"

namespace zeb {
namespace {

std::string Trimmed(std::string line) {
  // getline leaves the CR of a CR LF ending on the line, so it is cut here.
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

}  // namespace

CrowdTexts ParseCrowdTexts(const std::string& content) {
  CrowdTexts result;
  std::istringstream lines(content);
  std::string kind;
  for (std::string line; std::getline(lines, line);) {
    line = Trimmed(std::move(line));
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      kind = Trimmed(line.substr(1, line.size() - 2));
      continue;
    }
    if (kind == "names") {
      result.names.push_back(line);
    } else {
      // A text above the first heading gets an empty kind.
      result.texts.push_back({kind, line});
    }
  }
  return result;
}

CrowdTexts LoadCrowdTexts(const std::filesystem::path& file) {
  return ParseCrowdTexts(ReadFileIfExists(file).value_or(""));
}

}  // namespace zeb
