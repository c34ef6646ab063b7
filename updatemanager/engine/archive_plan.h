// Which entries of an update archive may be written, and where. Entries carry
// paths relative to the parent of the program folder: the first path part
// stands for the program folder (whatever it is called on this PC) and the
// rest must stay inside it. An archive with any entry that would leave it
// ("..", an absolute path, a drive letter), a second top folder, a link or
// another special file, an encrypted entry or two entries for one path is
// refused whole, before anything is written. Pure; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace zeb {

class UnsafeArchive : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One entry as the archive describes it.
struct ArchiveEntry {
  enum class Kind { kFile, kDirectory, kLink, kOther };
  std::string name;  // as stored; "\" counts as a separator too
  Kind kind = Kind::kFile;
  bool encrypted = false;
  bool readable = true;  // compressed with a method we can inflate
  std::uint64_t size = 0;
  bool executable = false;
};

// One entry to write, relative to the program folder.
struct PlannedEntry {
  std::size_t index = 0;  // position in the archive
  std::filesystem::path relative;
  bool directory = false;
  std::uint64_t size = 0;
  bool executable = false;
};

struct ArchivePlan {
  std::string top_folder;  // the archive's name for the program folder
  std::vector<PlannedEntry> entries;  // in archive order; the top folder itself left out
  std::uint64_t total_bytes = 0;
};

// Throws UnsafeArchive (what(): the entry and the reason) for an archive that
// must not be unpacked, or one whose files add up to more than max_total_bytes.
ArchivePlan PlanArchive(const std::vector<ArchiveEntry>& entries, std::uint64_t max_total_bytes);

// The entries that are programs rather than data: files directly in the
// program folder that are executable, Windows programs or libraries, or
// named after a program of the suite. On this PC the programs do not live in
// the program folder, so these are unpacked but never run. As named in the
// archive, in archive order.
std::vector<std::string> ProgramFiles(const std::vector<ArchiveEntry>& entries);

}  // namespace zeb
