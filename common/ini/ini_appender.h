// Writes keys into one INI file that grows all the time, such as a log.
//
// The result is byte for byte what IniFile::write would make, but when the
// new key belongs at the very end of the file (its section is the file's last
// one, the key is new to it, and the file has not been touched by anyone else
// since this appender last saw it) the line is appended in O(1) instead of the
// file being rewritten. Anything else takes IniFile's path. An appended line
// is one write(2); a crash can at worst cut that last line short. The
// appender keeps its folder and the file open between writes, so a line
// costs no path look-up beyond the file's own name; a file replaced or
// removed meanwhile is noticed by that name and opened afresh.
//
// One appender per file; loop thread only. Copying is deleted because the
// appender caches the state of its file.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>

#include "common/ini/ini_file.h"

namespace zeb {

class IniAppender {
 public:
  explicit IniAppender(std::filesystem::path path);
  ~IniAppender();
  IniAppender(const IniAppender&) = delete;
  IniAppender& operator=(const IniAppender&) = delete;

  const IniFile& file() const { return file_; }

  // Same contract as IniFile::write.
  void write(std::string_view section, std::string_view key, std::string_view value);

  // write() unless the section already holds the key: false, and nothing
  // written, when it does. O(1) while the section is the file's last and
  // nobody else has touched the file (one look at the file's name);
  // otherwise the file is read.
  bool write_new(std::string_view section, std::string_view key, std::string_view value);

  // How many writes took the O(1) path (for tests and the benchmark).
  long long fast_writes() const { return fast_writes_; }

 private:
  struct FileStamp {
    unsigned long long device = 0, inode = 0, size = 0;
    long long mtime_ns = 0;
    bool operator==(const FileStamp&) const = default;
  };
  static FileStamp stamp_of(const struct stat& st);
  void learn_file();  // re-reads the file to rebuild the cache
  // The cache is of this section and the file is as it was left.
  bool cache_describes(std::string_view section);
  void append_entry(std::string_view key, std::string_view value);
  bool current_stamp(FileStamp& stamp);
  bool stat_by_name(struct stat& st);
  bool append_bytes(std::string_view bytes);  // false: not written, take the slow path

  IniFile file_;
  bool known_ = false;          // the cache below describes the file
  FileStamp stamp_;
  std::string last_section_;    // folded name of the file's last section
  bool last_section_ends_file_ = false;  // its last line is the file's last non-blank line, at the end
  bool ends_with_break_ = false;         // the file ends with a line break
  std::unordered_set<std::string> last_section_keys_;  // folded
  long long fast_writes_ = 0;
  int folder_fd_ = -1;  // the file's folder, for look-ups by name alone
  int append_fd_ = -1;  // the file, opened for appending
  unsigned long long append_inode_ = 0;
};

}  // namespace zeb
