/*
 * Maps a whole file read-only and unmaps it when the owning object is destroyed. The descriptor is
 * needed only until the mapping exists, so every path after a successful open closes it.
 */
#include "console/pictures/mapped_picture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "common/files/file_io.h"

namespace zeb {

std::optional<MappedPicture> MappedPicture::Open(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  // mmap rejects a length of zero, so an empty file becomes a null pointer with size 0, which the
  // destructor skips.
  if (size == 0) {
    ::close(fd);
    return MappedPicture(nullptr, 0);
  }
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // Saved before close, which may overwrite errno.
  const int error = errno;
  ::close(fd);  // the mapping keeps the file's pages
  if (data == MAP_FAILED) throw FileError("The picture " + file.string() + " could not be read: " + std::strerror(error));
  return MappedPicture(data, size);
}

MappedPicture::MappedPicture(MappedPicture&& other) noexcept : data_(other.data_), size_(other.size_) {
  // Emptying the source leaves one object to unmap the pages.
  other.data_ = nullptr;
  other.size_ = 0;
}

MappedPicture::~MappedPicture() {
  if (data_) ::munmap(data_, size_);
}

}  // namespace zeb
