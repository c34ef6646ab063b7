// A downloaded update archive (checked for its signature first, but parsed
// whatever it holds): reading its directory refuses what is not a ZIP file,
// and the plan of what to write never names a place outside the program
// folder.
#include <cstdlib>
#include <string>
#include <string_view>

#include "updatemanager/engine/archive_plan.h"
#include "updatemanager/engine/safe_unpack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view archive(reinterpret_cast<const char*>(data), size);
  std::vector<zeb::ArchiveEntry> entries;
  try {
    entries = zeb::ListArchive(archive);
  } catch (const zeb::UnpackError&) {
    return 0;
  }
  try {
    const zeb::ArchivePlan plan = zeb::PlanArchive(entries, std::uint64_t{1} << 30);
    for (const zeb::PlannedEntry& entry : plan.entries) {
      if (entry.relative.empty() || entry.relative.is_absolute() || entry.index >= entries.size()) std::abort();
      for (const auto& part : entry.relative) {
        if (part == ".." || part == "." || part.empty()) std::abort();
      }
    }
  } catch (const zeb::UnsafeArchive&) {
  }
  return 0;
}
