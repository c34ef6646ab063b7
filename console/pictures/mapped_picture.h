// A picture file mapped read-only into memory, for the picture worker: a
// large photo is turned straight from the file's pages instead of from a
// copy on the heap, which keeps a turn's peak memory down. Library files
// are only ever replaced by a rename, so a mapped picture never shrinks
// under the reader.
//
// Any thread; one owner.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace zeb {

class MappedPicture {
 public:
  // nullopt when the file cannot be opened (gone meanwhile). Throws
  // FileError when it opens but cannot be mapped.
  static std::optional<MappedPicture> Open(const std::filesystem::path& file);
  ~MappedPicture();
  MappedPicture(MappedPicture&& other) noexcept;
  MappedPicture(const MappedPicture&) = delete;
  MappedPicture& operator=(const MappedPicture&) = delete;
  MappedPicture& operator=(MappedPicture&&) = delete;

  std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

 private:
  MappedPicture(void* data, std::size_t size) : data_(data), size_(size) {}
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace zeb
