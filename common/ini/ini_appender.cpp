/*
 * Keeps a picture of the file's last section (its folded keys, how the file ends, and a stamp of
 * device, inode, size and time) and uses it to decide whether a new key can simply be appended.
 * Each write checks the entry, learns the file if nothing is known, and compares the stamp with
 * the file on disk. A match leads to append_entry, which updates the picture itself; anything else
 * is rewritten through IniFile and learned again.
 */
#include "common/ini/ini_appender.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/ini/ini_document.h"

namespace zeb {

using ini::Document;
using ini::Fold;
using ini::Line;
using ini::Trim;

IniAppender::IniAppender(std::filesystem::path path) : file_(std::move(path)) {}

IniAppender::~IniAppender() {
  for (int fd : {append_fd_, folder_fd_})
    if (fd >= 0) ::close(fd);
}

// Looks the name up relative to the held folder. A failure drops that handle and tries once more
// through a fresh one; after a second failure folder_fd_ is -1, and append_bytes then opens by
// full path.
bool IniAppender::stat_by_name(struct stat& st) {
  const std::string name = file_.path().filename().string();
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (folder_fd_ < 0) {
      const std::filesystem::path folder = file_.path().parent_path();
      folder_fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (folder_fd_ < 0) return ::stat(file_.path().c_str(), &st) == 0;
    }
    if (::fstatat(folder_fd_, name.c_str(), &st, 0) == 0) return true;
    // The folder may have been replaced under its name: look it up again once.
    ::close(folder_fd_);
    folder_fd_ = -1;
  }
  return false;
}

bool IniAppender::append_bytes(std::string_view bytes) {
  // Relies on stamp_ having just been matched against the disk: another inode there means the open
  // descriptor belongs to a file that has since been replaced.
  if (append_fd_ < 0 || append_inode_ != stamp_.inode) {
    if (append_fd_ >= 0) ::close(append_fd_);
    append_fd_ = folder_fd_ >= 0 ? ::openat(folder_fd_, file_.path().filename().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC)
                                 : ::open(file_.path().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    struct stat st {};
    // The name may have moved to another file since the stamp was compared. Returning here, before
    // any byte is written, lets the caller write the entry another way without doubling it.
    if (append_fd_ < 0 || ::fstat(append_fd_, &st) != 0 || st.st_ino != stamp_.inode) return false;
    append_inode_ = st.st_ino;
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(append_fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw FileError("Cannot write \"" + file_.path().string() + "\": " + std::strerror(errno));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void IniAppender::append_entry(std::string_view key, std::string_view value) {
  std::string bytes;
  bytes.reserve(key.size() + value.size() + 5);
  // After "[Log]\r\nold=1" with no final break, key a and value 2 add "\r\na=2\r\n", so the old
  // line is ended first.
  if (!ends_with_break_) bytes.append("\r\n");
  bytes.append(key).append("=").append(value).append("\r\n");
  struct stat st {};
  if (append_bytes(bytes)) {
    // The file just written through, not its name: no path look-up.
    known_ = ::fstat(append_fd_, &st) == 0 && S_ISREG(st.st_mode);
    // The new stamp covers this appender's own write; without it the next call would take that
    // write for someone else's change.
    if (known_) stamp_ = stamp_of(st);
  } else {
    AppendToFile(file_.path(), bytes);
    known_ = current_stamp(stamp_);
  }
  ++fast_writes_;
  ends_with_break_ = true;
  // A later write of the same key must now replace this line instead of appending a second one.
  last_section_keys_.insert(Fold(Trim(key)));
}

IniAppender::FileStamp IniAppender::stamp_of(const struct stat& st) {
  return {.device = st.st_dev,
          .inode = st.st_ino,
          .size = static_cast<unsigned long long>(st.st_size),
          .mtime_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

bool IniAppender::current_stamp(FileStamp& stamp) {
  struct stat st {};
  if (!stat_by_name(st) || !S_ISREG(st.st_mode)) return false;
  stamp = stamp_of(st);
  return true;
}

bool IniAppender::cache_describes(std::string_view section) {
  FileStamp now;
  // The cheap tests come first, so the disk is asked only when the section already matches.
  return known_ && last_section_ == Fold(Trim(section)) && current_stamp(now) && now == stamp_;
}

void IniAppender::write(std::string_view section, std::string_view key, std::string_view value) {
  CheckIniEntry(section, key, value);
  if (!known_) learn_file();
  if (last_section_ends_file_ && !last_section_keys_.contains(Fold(Trim(key))) && cache_describes(section)) {
    append_entry(key, value);
    return;
  }
  file_.write(section, key, value);
  learn_file();
}

bool IniAppender::write_new(std::string_view section, std::string_view key, std::string_view value) {
  CheckIniEntry(section, key, value);
  if (!known_) learn_file();
  if (cache_describes(section)) {
    if (last_section_keys_.contains(Fold(Trim(key)))) return false;
    if (last_section_ends_file_) {
      append_entry(key, value);
      return true;
    }
  } else if (file_.has_key(section, key)) {
    return false;
  }
  file_.write(section, key, value);
  learn_file();
  return true;
}

// Every early return leaves known_ false, so the next write learns again instead of trusting a
// half-built cache.
void IniAppender::learn_file() {
  known_ = false;
  FileStamp before;
  // Stamps taken before and after the read must agree, or the parsed text might not belong to the
  // stamp that is kept.
  if (!current_stamp(before)) return;
  const Document doc(ReadFileIfExists(file_.path()).value_or(std::string()));
  FileStamp after;
  if (!current_stamp(after) || after != before) return;  // changed under us: learn next time

  const auto& lines = doc.lines();
  std::size_t header = lines.size();
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (lines[i].kind == Line::Kind::kSection) {
      header = i;
      break;
    }
  }
  if (header == lines.size()) return;
  // Only the first copy of a section is written to; a later copy is not.
  const auto first = doc.find_section(lines[header].name);
  if (!first || first->header != header) return;

  last_section_ = Fold(lines[header].name);
  last_section_keys_.clear();
  for (std::size_t i = header + 1; i < lines.size(); ++i) {
    if (lines[i].kind == Line::Kind::kEntry) last_section_keys_.insert(Fold(lines[i].name));
  }
  // A new key goes after the section's last line that is neither blank nor a
  // comment; appending matches that only when this line ends the file.
  last_section_ends_file_ = doc.insertion_point(*first) == lines.size();
  ends_with_break_ = !lines.back().ending.empty();
  stamp_ = after;
  known_ = true;
}

}  // namespace zeb
