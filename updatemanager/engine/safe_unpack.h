// Unpacks an update archive (libzip) into the program folder so that a
// failure at any point leaves the installation as it was:
//   1. the archive is checked whole (archive_plan.h) before anything is written;
//   2. every file is written beside its place under a temporary name;
//   3. only when all were written, each file is renamed into place, the one
//      it replaces first renamed aside;
//   4. when a rename fails, everything already placed is put back; when all
//      succeeded, the replaced files are removed.
// A cancel from the progress callback is honoured until step 3 begins.
// Folders the update created are removed again after a failure. Blocking;
// any thread, but one unpack per program folder at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "updatemanager/engine/archive_plan.h"

namespace zeb {

// The archive could not be read or unpacked (corrupt, full disk, a rename
// refused). Nothing of it stays in the program folder.
class UnpackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class UnpackCancelled : public std::runtime_error {
 public:
  UnpackCancelled() : std::runtime_error("Un-packing cancelled") {}
};

// The file system calls the unpack makes. Tests replace one to stand for a
// full disk or a rename the system refuses.
class UnpackFiles {
 public:
  virtual ~UnpackFiles() = default;
  // Appends bytes to the open file fd (named path). Throws UnpackError.
  virtual void Write(int fd, const std::filesystem::path& path, std::string_view bytes);
  // Flushes the file to disk. Throws UnpackError.
  virtual void Sync(int fd, const std::filesystem::path& path);
  // Renames from to to, replacing nothing (to must not exist). Throws UnpackError.
  virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to);
};

struct UnpackOptions {
  UnpackFiles* files = nullptr;  // null: the real calls
  std::uint64_t max_total_bytes = std::uint64_t{4} << 30;
  // Per chunk: the overall percentage, the entry (as named in the archive)
  // and its percentage. Returning false cancels.
  std::function<bool(int overall_percent, const std::string& file, int file_percent)> progress;
};

// Throws UnsafeArchive (nothing written), UnpackError or UnpackCancelled.
void UnpackArchive(std::string_view archive, const std::filesystem::path& program_folder,
                   const UnpackOptions& options);

// The entries of archive as its directory describes them. Throws UnpackError
// when it is not a ZIP archive.
std::vector<ArchiveEntry> ListArchive(std::string_view archive);

}  // namespace zeb
