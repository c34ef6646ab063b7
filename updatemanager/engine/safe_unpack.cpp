/*
 * Unpacks an update archive held in memory into the program folder so that a failure or a cancel
 * puts the old files back. UnpackArchive opens the bytes with libzip, has PlanArchive judge all
 * entries, and writes each file to a temporary beside its destination. When all are complete and
 * synced, Staging::Commit renames them into place. Until then an exception makes the Staging
 * destructor remove the temporaries and new folders; during the renames PutBack undoes those
 * already made. ListArchive offers just the reading half.
 */
#include "updatemanager/engine/safe_unpack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace zeb {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// Owns one file descriptor, with -1 for none. It cannot be copied, because a second owner would
// close the same number again, perhaps after it had been given to another file.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// zip_discard closes the archive without trying to write anything back, which suits one opened
// read-only.
struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;
struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The archive bytes stay the caller's; libzip only reads them.
ZipArchive OpenArchive(std::string_view archive) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer, so the bytes must outlive the returned ZipArchive.
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  if (!zip) {
    // libzip takes over the source only when the open succeeds; after a failure it still has to be
    // freed here.
    if (source) zip_source_free(source);
    // Copied before zip_error_fini, which releases the text.
    const std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw UnpackError("The update archive cannot be read: " + text);
  }
  zip_error_fini(&error);
  return ZipArchive(zip);
}

std::vector<ArchiveEntry> Entries(zip_t* zip) {
  std::vector<ArchiveEntry> entries;
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    // An entry without a name cannot be placed, so it fails the archive. Other missing fields get
    // a default below.
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
      throw UnpackError(std::string("The update archive cannot be read: ") + zip_strerror(zip));
    ArchiveEntry e;
    e.name = st.name;
    // An unknown size becomes 0, and UnpackArchive then rejects the entry as soon as a byte comes
    // out of it.
    e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    e.readable = !(st.valid & ZIP_STAT_COMP_METHOD) || zip_compression_method_supported(st.comp_method, 0);
    const bool folder_name = e.name.ends_with('/') || e.name.ends_with('\\');
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, &opsys, &attributes);
    if (opsys == ZIP_OPSYS_UNIX) {
      // Unix archivers keep the file mode in the upper 16 bits. For 0x81ED0000 the shift gives
      // 0100755: a regular file with execute bits.
      const mode_t mode = static_cast<mode_t>(attributes >> 16);
      const mode_t type = mode & S_IFMT;
      // Tested before the folder name, so a link whose name ends in a slash still counts as a
      // link.
      if (type == S_IFLNK) {
        e.kind = ArchiveEntry::Kind::kLink;
      } else if (type == S_IFDIR || folder_name) {
        // A trailing slash makes a folder of an entry with no type or a regular one, but a device
        // or pipe stays kOther.
        e.kind = type == S_IFDIR || type == 0 || type == S_IFREG ? ArchiveEntry::Kind::kDirectory
                                                                 : ArchiveEntry::Kind::kOther;
      } else if (type == S_IFREG || type == 0) {
        e.kind = ArchiveEntry::Kind::kFile;
        e.executable = (mode & 0111) != 0;
      } else {
        e.kind = ArchiveEntry::Kind::kOther;
      }
    } else {
      // The directory bit of the DOS file attributes.
      constexpr zip_uint32_t kDosFolder = 0x10;
      e.kind = folder_name || (attributes & kDosFolder) ? ArchiveEntry::Kind::kDirectory : ArchiveEntry::Kind::kFile;
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

// What the unpack has put on disk so far, and how to take it back.
class Staging {
 public:
  Staging(const fs::path& root, UnpackFiles& files) : root_(root), files_(files) {}
  // Covers every exception thrown before Commit, a cancel included.
  ~Staging() {
    if (!committed_) Discard();
  }

  // Creates the folders of relative that are missing, remembering them.
  void MakeFolders(const fs::path& relative) {
    // Goes down one part at a time: for "Conf/Templates" it looks at Conf under the root and then
    // at Templates inside it. An empty path, as for a file directly in the program folder, does
    // nothing.
    fs::path folder = root_;
    for (const auto& part : relative) {
      folder /= part;
      std::error_code ec;
      // Not followed: a link in the home (to a folder anywhere) is never written through.
      const auto status = fs::symlink_status(folder, ec);
      if (fs::is_symlink(status))
        throw UnpackError("The update would write through the link " + Quoted(folder) + "; nothing was changed");
      if (fs::is_directory(status)) continue;
      if (fs::exists(status))
        throw UnpackError("The update needs a folder where the file " + Quoted(folder) + " is");
      if (!fs::create_directory(folder, ec) && ec)
        throw UnpackError("Cannot create the folder " + Quoted(folder) + ": " + ec.message());
      // Parents are recorded before their children, which lets Discard remove them in reverse.
      created_folders_.push_back(folder);
    }
  }

  // A new empty file beside dest, open for writing.
  int NewTemporary(const fs::path& dest, fs::path& temp) {
    // The temporary lies in the destination's own folder, so the later rename stays within one
    // file system. For fresh.htm the pattern is ".fresh.htm.zebupdate-XXXXXX", whose last six
    // characters mkostemp overwrites in place. The caller has to close the descriptor.
    std::string pattern = (dest.parent_path() / ("." + dest.filename().string() + ".zebupdate-XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) throw UnpackError("Cannot write beside " + Quoted(dest) + ": " + std::strerror(errno));
    temp = pattern;
    placed_.push_back({.temp = temp, .dest = dest});
    return fd;
  }

  // Renames every temporary file into place; on a failure puts everything
  // back and throws.
  void Commit() {
    for (auto& p : placed_) {
      try {
        std::error_code ec;
        // The link itself is looked at, not its target, so a destination that is a link, even a
        // dangling one, is moved aside as a link.
        if (fs::exists(fs::symlink_status(p.dest, ec))) {
          p.backup = p.temp;
          p.backup += ".old";
          files_.Rename(p.dest, p.backup);
          // Set after the rename has succeeded, so PutBack restores just those backups that exist.
          p.had_old = true;
        }
        files_.Rename(p.temp, p.dest);
        p.in_place = true;
      } catch (const UnpackError&) {
        PutBack();
        throw;
      }
    }
    // From here the update stands. A backup that cannot be removed is left lying and does not undo
    // it.
    committed_ = true;
    std::error_code ignored;
    for (const auto& p : placed_)
      if (p.had_old) fs::remove(p.backup, ignored);
  }

 private:
  struct Placed {
    fs::path temp, dest, backup;
    bool had_old = false;   // dest was renamed to backup
    bool in_place = false;  // temp was renamed to dest
  };

  // Suppose the second of three files fails while its temporary is being renamed, and the first
  // two replaced old ones. Both backups are renamed back, the first over its new file, and Discard
  // removes the temporaries of the second and third. A file that had no predecessor is deleted
  // instead.
  void PutBack() {
    std::error_code ignored;
    for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
      if (it->in_place && !it->had_old) fs::remove(it->dest, ignored);
      if (it->had_old) ::rename(it->backup.c_str(), it->dest.c_str());  // over the new file, if placed
    }
    Discard();
    // Keeps the destructor from discarding a second time.
    committed_ = true;
  }

  void Discard() {
    std::error_code ignored;
    for (const auto& p : placed_)
      if (!p.in_place) fs::remove(p.temp, ignored);
    // Deepest first, because remove takes only empty folders; one that holds something else stays,
    // and the error is ignored.
    for (auto it = created_folders_.rbegin(); it != created_folders_.rend(); ++it) fs::remove(*it, ignored);
  }

  fs::path root_;
  UnpackFiles& files_;
  std::vector<Placed> placed_;
  std::vector<fs::path> created_folders_;
  bool committed_ = false;
};

// Rounds down, so 1 of 3 is 33. An empty whole counts as finished, which also avoids dividing by
// zero.
int Percent(std::uint64_t part, std::uint64_t whole) {
  return whole == 0 ? 100 : static_cast<int>(part * 100 / whole);
}

}  // namespace

void UnpackFiles::Write(int fd, const fs::path& path, std::string_view bytes) {
  // write may take fewer bytes than offered or be interrupted by a signal, so the loop goes on
  // with the rest.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw UnpackError("Cannot write " + Quoted(path) + ": " + std::strerror(errno));
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void UnpackFiles::Sync(int fd, const fs::path& path) {
  if (::fsync(fd) != 0) throw UnpackError("Cannot write " + Quoted(path) + ": " + std::strerror(errno));
}

void UnpackFiles::Rename(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0)
    throw UnpackError("Cannot put " + Quoted(to) + " in place: " + std::strerror(errno));
}

std::vector<ArchiveEntry> ListArchive(std::string_view archive) {
  ZipArchive zip = OpenArchive(archive);
  return Entries(zip.get());
}

void UnpackArchive(std::string_view archive, const fs::path& program_folder, const UnpackOptions& options) {
  ZipArchive zip = OpenArchive(archive);
  // The whole archive is judged before the disk is touched, so one bad entry stops all of it.
  const ArchivePlan plan = PlanArchive(Entries(zip.get()), options.max_total_bytes);
  UnpackFiles real_files;
  // A caller can supply its own file operations. real_files is declared before staging, which
  // keeps a reference to it.
  UnpackFiles& files = options.files ? *options.files : real_files;
  if (!fs::is_directory(program_folder)) throw UnpackError("The program folder " + Quoted(program_folder) + " is missing");

  // A folder of the installation is never replaced by a file.
  for (const auto& entry : plan.entries) {
    std::error_code ec;
    // Looked at ahead of the staging, since Commit would otherwise move the whole folder aside as
    // if it were an old file.
    if (!entry.directory && fs::is_directory(fs::symlink_status(program_folder / entry.relative, ec)))
      throw UnpackError("The update would replace the folder " + Quoted(program_folder / entry.relative) +
                        " with a file");
  }

  Staging staging(program_folder, files);
  std::uint64_t done = 0;
  std::vector<char> buffer(1 << 16);
  auto report = [&](const std::string& name, std::uint64_t part, std::uint64_t whole) {
    // The callback returns false to cancel. With 100 of 400 bytes done overall and 50 of 200 in
    // this file, it gets 25 and 25.
    if (options.progress && !options.progress(Percent(done, plan.total_bytes), name, Percent(part, whole)))
      throw UnpackCancelled();
  };
  for (const auto& entry : plan.entries) {
    if (entry.directory) {
      staging.MakeFolders(entry.relative);
      continue;
    }
    const std::string name = zip_get_name(zip.get(), entry.index, 0);
    staging.MakeFolders(entry.relative.parent_path());
    const fs::path dest = program_folder / entry.relative;
    fs::path temp;
    // Closed at the end of each pass, so no descriptor is open when Commit renames the files.
    Fd fd(staging.NewTemporary(dest, temp));
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(zip.get(), entry.index, 0));
    if (!in) throw UnpackError("Cannot read \"" + name + "\" from the update archive: " + zip_strerror(zip.get()));
    // Gives a chance to cancel before the first byte. An empty file is reported as 100 percent
    // here and has no later report.
    report(name, 0, entry.size);
    std::uint64_t written = 0;
    for (;;) {
      const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
      if (n < 0)
        throw UnpackError("Cannot read \"" + name + "\" from the update archive: " + zip_file_strerror(in.get()));
      if (n == 0) break;
      written += static_cast<std::uint64_t>(n);
      // PlanArchive added up the declared sizes for its limit, so an entry that yields more must
      // stop before the surplus is written.
      if (written > entry.size) throw UnpackError("\"" + name + "\" in the update archive is longer than it says");
      files.Write(fd.get(), temp, std::string_view(buffer.data(), static_cast<std::size_t>(n)));
      done += static_cast<std::uint64_t>(n);
      report(name, written, entry.size);
    }
    if (written != entry.size) throw UnpackError("\"" + name + "\" in the update archive is shorter than it says");
    ::fchmod(fd.get(), entry.executable ? 0755 : 0644);
    // The contents must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    files.Sync(fd.get(), temp);
  }
  // Installed files change in this call alone, after every entry has been read in full.
  staging.Commit();
}

}  // namespace zeb
