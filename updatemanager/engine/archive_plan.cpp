/*
 * Decides from an archive's entry list alone which entries may be written and at which relative
 * path, without touching the disk. PlanArchive checks the entries one after another, cuts each
 * name into parts with Split, takes the first part as the program folder and records the remaining
 * path in a map that exposes clashes between entries. The first entry that breaks a rule ends the
 * work with UnsafeArchive, so a caller gets a complete plan or none. ProgramFiles splits names the
 * same way to pick out programs, but applies none of those checks.
 */
#include "updatemanager/engine/archive_plan.h"

#include <cctype>
#include <map>
#include <string_view>

namespace zeb {
namespace {

[[noreturn]] void Refuse(const std::string& name, const std::string& why) {
  throw UnsafeArchive("The update archive is refused: entry \"" + name + "\" " + why);
}

// Empty parts vanish: "ZEB//Conf\a.ini" and "ZEB/Conf/a.ini" both give ZEB, Conf, a.ini, and a
// trailing separator adds nothing. A leading one vanishes too, which is why PlanArchive tests the
// whole name for it.
std::vector<std::string> Split(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '/' || c == '\\') {
      if (!part.empty()) parts.push_back(std::move(part));
      // A moved-from string has unspecified content, so it is emptied before the next part.
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

bool IsDriveLetter(const std::string& part) {
  return part.size() >= 2 && std::isalpha(static_cast<unsigned char>(part[0])) && part[1] == ':';
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool NamesAProgram(const std::string& file) {
  const std::string name = Lower(file);
  for (std::string_view suffix : {".exe", ".dll"})
    if (name.size() > suffix.size() && name.ends_with(suffix)) return true;
  for (std::string_view program :
       {"zebconsole", "zebbulksender", "zebgsmtester", "zebupdatemanager", "zebupdatemanager.zeb"})
    if (name == program) return true;
  return false;
}

}  // namespace

std::vector<std::string> ProgramFiles(const std::vector<ArchiveEntry>& entries) {
  std::vector<std::string> programs;
  for (const ArchiveEntry& e : entries) {
    const std::vector<std::string> parts = Split(e.name);
    if (e.kind != ArchiveEntry::Kind::kFile || parts.size() != 2) continue;
    if (e.executable || NamesAProgram(parts.back())) programs.push_back(e.name);
  }
  return programs;
}

ArchivePlan PlanArchive(const std::vector<ArchiveEntry>& entries, std::uint64_t max_total_bytes) {
  ArchivePlan plan;
  // Every path written, and whether it is a folder, to catch an entry given
  // twice or a file that another entry treats as a folder.
  std::map<std::string, bool> written;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ArchiveEntry& e = entries[i];
    const std::string& name = e.name;
    // Read as unsigned, so that UTF-8 bytes from 0x80 up pass instead of comparing as negative.
    for (unsigned char c : name)
      if (c < 0x20 || c == 0x7f) Refuse(name, "holds a control character");
    // Has to come before front(), which needs a non-empty string.
    if (name.empty()) Refuse(name, "has no name");
    if (name.front() == '/' || name.front() == '\\') Refuse(name, "is an absolute path");
    if (e.kind == ArchiveEntry::Kind::kLink) Refuse(name, "is a link");
    if (e.kind == ArchiveEntry::Kind::kOther) Refuse(name, "is not a plain file or folder");
    if (e.encrypted) Refuse(name, "is encrypted");
    if (!e.readable) Refuse(name, "is compressed with a method this program cannot read");
    const std::vector<std::string> parts = Split(name);
    if (parts.empty()) Refuse(name, "has no name");
    for (const auto& part : parts)
      if (part == "." || part == "..") Refuse(name, "leaves the program folder (\"" + part + "\")");
    if (IsDriveLetter(parts.front())) Refuse(name, "is an absolute path");
    if (plan.top_folder.empty()) {
      plan.top_folder = parts.front();
    } else if (parts.front() != plan.top_folder) {
      Refuse(name, "lies outside the program folder \"" + plan.top_folder + "\" (a second top folder)");
    }
    const bool directory = e.kind == ArchiveEntry::Kind::kDirectory;
    if (parts.size() == 1) {
      if (!directory) Refuse(name, "lies outside the program folder (a file beside it)");
      continue;  // the program folder itself
    }
    std::filesystem::path relative;
    std::string key;
    for (std::size_t p = 1; p < parts.size(); ++p) {
      relative /= parts[p];
      if (!key.empty()) key += '/';
      key += parts[p];
      const bool last = p + 1 == parts.size();
      // For ZEB/a/b.txt this records "a" as a folder and "a/b.txt" as a file. A later file ZEB/a
      // then finds "a" taken and is refused, while a repeated folder passes.
      auto [it, fresh] = written.emplace(key, last ? directory : true);
      if (fresh) continue;
      if (!it->second || (last && !directory)) Refuse(name, "is given twice, or as a file and as a folder");
    }
    if (!directory) {
      plan.total_bytes += e.size;
      if (plan.total_bytes > max_total_bytes)
        throw UnsafeArchive("The update archive is refused: its files add up to more than " +
                            std::to_string(max_total_bytes) + " bytes");
    }
    // index keeps the place in the archive, which differs from the place in the plan once the top
    // folder's own entry has been skipped.
    plan.entries.push_back({.index = i,
                            .relative = relative,
                            .directory = directory,
                            .size = directory ? 0 : e.size,
                            .executable = e.executable});
  }
  if (plan.entries.empty()) throw UnsafeArchive("The update archive is refused: it holds no files");
  return plan;
}

}  // namespace zeb
