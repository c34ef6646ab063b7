// Every file and folder under a folder with its content, to show that a
// failed update changed nothing (not even a temporary file left). Test code only.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "common/files/file_io.h"

namespace zeb::testing {

inline std::map<std::string, std::string> HomeTree(const std::filesystem::path& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = std::filesystem::relative(entry.path(), root).generic_string();
    if (entry.is_symlink()) {
      tree[name] = "link to " + std::filesystem::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      tree[name] = "<folder>";
    } else {
      tree[name] = *ReadFileIfExists(entry.path());
    }
  }
  return tree;
}

}  // namespace zeb::testing
