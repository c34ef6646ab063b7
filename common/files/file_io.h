// Whole-file reads and crash-safe whole-file replacement, shared by the INI
// code, the logs and the text files written for outside programs.
//
// Replacement writes a temporary file in the same folder and renames it over
// the target, so a crash leaves either the old or the new content, never half
// of it. Callable from any thread; nothing is kept open between calls.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zeb {

// A file that could not be read or written. what() names the file and the
// reason in words the operator can act on.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file's bytes, or nullopt when it does not exist. Throws FileError when
// it exists but cannot be read.
std::optional<std::string> ReadFileIfExists(const std::filesystem::path& path);

// Replaces the file's content whole (creating it when missing). An existing
// read-only file is refused, as a desktop program would refuse it, even when
// the folder would allow the rename. Throws FileError.
void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view content);

// The same for a secret: the file is made anew readable and writable by
// this user alone (mode 0600), never for a moment by others, whatever mode
// the file it replaces had. Throws FileError.
void ReplacePrivateFileAtomically(const std::filesystem::path& path, std::string_view content);

// Appends bytes with one write; creates the file when missing. Throws FileError.
void AppendToFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zeb
