// Builds ZIP archives for tests with libzip, including the kinds an update
// must never carry (links, names leaving the folder). Test code only.
#pragma once

#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/db/testing/temp_folder.h"
#include "common/files/file_io.h"

namespace zeb::testing {

// Turns a list of entries into the bytes of a ZIP archive. Callers describe entries with the small
// factory functions, and MakeZip writes them in order through libzip to a file in a temporary
// folder, then reads that file back. Names go in unchecked, so a test can store one such as
// "../x".
struct ZipEntry {
  enum class Kind { kFile, kFolder, kLink };
  std::string name;
  std::string content;  // a link's target
  Kind kind = Kind::kFile;
};

inline ZipEntry File(std::string name, std::string content) { return {std::move(name), std::move(content)}; }
inline ZipEntry Folder(std::string name) { return {std::move(name), "", ZipEntry::Kind::kFolder}; }
inline ZipEntry Link(std::string name, std::string target) {
  return {std::move(name), std::move(target), ZipEntry::Kind::kLink};
}

inline std::string MakeZip(const std::vector<ZipEntry>& entries) {
  TempFolder folder;
  const auto path = folder.path() / "archive.zip";
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) throw std::runtime_error("zip_open failed");
  for (const auto& e : entries) {
    zip_int64_t index = -1;
    if (e.kind == ZipEntry::Kind::kFolder) {
      index = zip_dir_add(zip, e.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // The final 0 leaves the buffer with the caller: libzip reads e.content only in zip_close,
      // so entries must stay alive and unchanged until then.
      zip_source_t* source = zip_source_buffer(zip, e.content.data(), e.content.size(), 0);
      // With ZIP_FL_OVERWRITE, a repeated file name replaces the earlier entry instead of failing.
      index = zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
      // libzip takes ownership of the source only when the add succeeds.
      if (index < 0) zip_source_free(source);
    }
    if (index < 0) throw std::runtime_error("cannot add " + e.name + ": " + zip_strerror(zip));
    const mode_t mode = e.kind == ZipEntry::Kind::kLink     ? (S_IFLNK | 0777)
                        : e.kind == ZipEntry::Kind::kFolder ? (S_IFDIR | 0755)
                                                            : (S_IFREG | 0644);
    // Unix modes sit in the upper 16 bits: a link's 0120777 is 0xA1FF, stored as 0xA1FF0000.
    zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>(mode) << 16);
  }
  if (zip_close(zip) != 0) throw std::runtime_error("zip_close failed");
  return *ReadFileIfExists(path);
}

}  // namespace zeb::testing
