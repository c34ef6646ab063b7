// The crowd's texts: the file "Conf/crowd.txt" the operator may edit. One
// text a line under a "[kind]" heading; lines starting with ';' and blank
// lines are skipped. A text may hold placeholders the crowd fills from the
// night as it stands ({letter}, {tag}, {join}, {group}, {name}); a text
// whose placeholder has nothing to fill it is not sent.
//
// REQUIRES: loop thread (plain functions, no state).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zeb {

struct CrowdText {
  std::string kind;  // the heading it stands under, e.g. "greetings"
  std::string text;
};

struct CrowdTexts {
  std::vector<CrowdText> texts;  // every text line, in file order
  std::vector<std::string> names;  // the "[names]" lines: screen names for {name}
};

// Reads the file; a missing file has no texts, an unreadable one throws
// FileError.
CrowdTexts LoadCrowdTexts(const std::filesystem::path& file);
// The same from the file's text (CR LF or LF lines).
CrowdTexts ParseCrowdTexts(const std::string& content);

}  // namespace zeb
