/*
 * Reads, replaces and appends to whole files with POSIX calls, turning a failure to open, read or
 * write into a FileError with the path and the system's reason. Both replacing functions go
 * through Replace, which fills a new file beside the target, syncs it and renames it over the
 * target; they differ only in the mode it gets. Descriptor owns the open descriptors, so a throw
 * halfway leaves none open.
 */
#include "common/files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace zeb {
namespace {

std::string Reason(int error) { return std::strerror(error); }

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, int error) {
  throw FileError(std::string(what) + " \"" + path.string() + "\": " + Reason(error));
}

// Closes a descriptor on every path out of a function.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// One write may take only part of the bytes, so the loop goes on with the rest. On false, errno
// still holds the reason for the caller.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The file a write really lands on: a symbolic link is followed, so the link
// stays a link and its target gets the content.
std::filesystem::path WriteTarget(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_symlink(path, ec)) {
    auto target = std::filesystem::canonical(path, ec);
    if (!ec) return target;
  }
  return path;
}

}  // namespace

std::optional<std::string> ReadFileIfExists(const std::filesystem::path& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail("Cannot read", path, errno);
  }
  std::string content;
  struct stat st {};
  if (::fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode)) Fail("Cannot read", path, EISDIR);
  // The size is only a hint: the loop below reads until read returns 0, so a file that grows
  // meanwhile is still read to its end.
  if (st.st_size > 0) content.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot read", path, errno);
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

namespace {

// The replacement of both kinds: private, or keeping the file's mode.
void Replace(const std::filesystem::path& requested, std::string_view content, bool private_to_user) {
  const std::filesystem::path path = WriteTarget(requested);
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists) {
    if (S_ISDIR(existing.st_mode)) Fail("Cannot write", path, EISDIR);
    // The rename below would get past a read-only file; refuse it instead,
    // even for the superuser, as the desktop refuses a read-only file.
    if ((existing.st_mode & 0222) == 0) {
      throw FileError("Cannot write \"" + path.string() + "\": the file is read-only");
    }
    // Some write bit is set, but perhaps not for this user: another user's file of mode 0644 gets
    // past the test above and is refused here.
    if (::access(path.c_str(), W_OK) != 0) Fail("Cannot write", path, errno);
  }

  static std::atomic<unsigned> counter{0};
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::filesystem::path temp;
  int raw = -1;
  // O_EXCL refuses a name already taken, such as a leftover of a crashed process with the same id;
  // the next counter value is then tried, up to 100 names.
  for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
    temp = folder / ("." + path.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++));
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, private_to_user ? 0600 : 0666);
    if (raw < 0 && errno != EEXIST) Fail("Cannot write", path, errno);
  }
  if (raw < 0) Fail("Cannot write", path, EEXIST);
  Descriptor fd(raw);

  // The reason is passed in because unlink may change errno.
  auto give_up = [&](int error) {
    ::unlink(temp.c_str());
    Fail("Cannot write", path, error);
  };
  // The rename puts a new inode in place, so the old mode is copied onto it; the mode given to
  // open is cut by the umask.
  if (exists && !private_to_user) ::fchmod(fd.get(), existing.st_mode & 07777);
  if (!WriteAll(fd.get(), content)) give_up(errno);
  // Synced before the rename, or after a crash the target's name could stand for content that
  // never reached the disk.
  if (::fsync(fd.get()) != 0) give_up(errno);
  // release() comes first so that the destructor does not close the same number again, which
  // another thread may have been given by then.
  if (::close(fd.release()) != 0) give_up(errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) give_up(errno);
}

}  // namespace

void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view content) {
  Replace(path, content, /*private_to_user=*/false);
}

void ReplacePrivateFileAtomically(const std::filesystem::path& path, std::string_view content) {
  Replace(path, content, /*private_to_user=*/true);
}

void AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
  if (fd.get() < 0) Fail("Cannot write", path, errno);
  if (!WriteAll(fd.get(), bytes)) Fail("Cannot write", path, errno);
  if (::close(fd.release()) != 0) Fail("Cannot write", path, errno);
}

}  // namespace zeb
