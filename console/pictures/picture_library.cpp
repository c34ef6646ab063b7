/*
 * Keeps the folder of received pictures, movies and shows, with two in-memory lists: names
 * received this session and those not yet displayed. The full view is read from disk at each call,
 * while the other two come from the lists. Names given to Exists and Delete pass through PathOf,
 * which throws on anything but a plain file name of a known kind.
 */
#include "console/pictures/picture_library.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <system_error>

namespace zeb {
namespace fs = std::filesystem;
namespace {

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  // The cast matters: std::tolower is undefined for negative char values, which bytes above 0x7F
  // can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Removes each equal entry, since a name received twice stands in the list twice.
void Erase(std::vector<std::string>& list, std::string_view name) {
  list.erase(std::remove(list.begin(), list.end(), name), list.end());
}

}  // namespace

std::optional<LibraryKind> LibraryKindOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // A name that is all extension, such as ".jpg", has no kind. Otherwise the last dot counts, so
  // "a.b.JPG" is a picture.
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  const std::string extension = AsciiLower(name.substr(dot));
  if (extension == ".jpg" || extension == ".jpeg") return LibraryKind::Picture;
  if (extension == ".swf") return LibraryKind::Flash;
  if (extension == ".bt") return LibraryKind::Show;
  return std::nullopt;
}

std::string_view KindText(LibraryKind kind) {
  switch (kind) {
    case LibraryKind::Picture:
      return "Picture";
    case LibraryKind::Flash:
      return "Flash";
    case LibraryKind::Show:
      return "Show";
  }
  return "Picture";
}

PictureLibrary::PictureLibrary(const DataHome& home) : folder_(home.picture_messages()) {}

std::vector<std::string> PictureLibrary::FolderListing() const {
  std::vector<std::string> names;
  std::error_code error;
  // A missing or unreadable folder gives an empty list instead of an exception. An error on one
  // entry is overwritten by increment, so the walk goes on.
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    if (LibraryKindOf(name) && it->is_regular_file(error)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> PictureLibrary::List(PictureView view) const {
  switch (view) {
    case PictureView::ReceivedThisSession:
      return session_;
    case PictureView::ReceivedNotDisplayed:
      return undisplayed_;
    case PictureView::All:
      break;
  }
  return FolderListing();
}

fs::path PictureLibrary::PathOf(std::string_view name) const {
  // Separators are refused in both styles, so the joined path stays directly inside the folder.
  const bool plain = !name.empty() && name != "." && name != ".." && std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  if (!plain || !LibraryKindOf(name))
    throw std::invalid_argument("\"" + std::string(name) + "\" is not a picture of the library");
  return folder_ / std::string(name);
}

bool PictureLibrary::Exists(std::string_view name) const {
  std::error_code error;
  return fs::is_regular_file(PathOf(name), error);
}

void PictureLibrary::Received(const std::string& name) {
  session_.push_back(name);
  undisplayed_.push_back(name);
}

void PictureLibrary::Displayed(const std::string& name) { Erase(undisplayed_, name); }

bool PictureLibrary::Delete(std::string_view name) {
  // When removal throws, the lists stay untouched. A file already gone gives false, but its name
  // still leaves both lists.
  const bool removed = fs::remove(PathOf(name));
  Erase(session_, name);
  Erase(undisplayed_, name);
  return removed;
}

int PictureLibrary::DeleteAll() {
  int deleted = 0;
  // The listing is complete before the first removal, and files of other kinds are left in the
  // folder.
  for (const std::string& name : FolderListing())
    if (fs::remove(folder_ / name)) ++deleted;
  session_.clear();
  undisplayed_.clear();
  return deleted;
}

}  // namespace zeb
