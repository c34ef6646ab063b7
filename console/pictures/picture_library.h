// The picture library: the plain files of "Conf/Picture Messages/" whose
// names match "*.jpg;*.jpeg;*.swf;*.bt" (in any case), with no index file,
// and the two session lists of this run: every picture moved in from the
// drop folder, and those of them not yet put on the screen. Other
// subsystems (slideshows, video snapshots) read and write the folder
// directly, so the listing is read from disk every time.
//
// REQUIRES: loop thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings/paths.h"

namespace zeb {

enum class LibraryKind { Picture, Flash, Show };  // .jpg/.jpeg, .swf, .bt

// The kind a library name's extension gives, case ignored; nullopt for any
// other name.
std::optional<LibraryKind> LibraryKindOf(std::string_view name);

// "Picture", "Flash" or "Show".
std::string_view KindText(LibraryKind kind);

// The "  Show Picture Library  List" choices, in their order.
enum class PictureView { All = 0, ReceivedThisSession = 1, ReceivedNotDisplayed = 2 };

class PictureLibrary {
 public:
  explicit PictureLibrary(const DataHome& home);
  PictureLibrary(const PictureLibrary&) = delete;
  PictureLibrary& operator=(const PictureLibrary&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

  // The folder's matching file names, sorted.
  std::vector<std::string> FolderListing() const;
  // GetPicList: the names the list box shows for view.
  std::vector<std::string> List(PictureView view) const;

  // The full path of a library entry. Throws std::invalid_argument, with a
  // text for the operator, for a name that is not a plain library file name
  // (separators, "..", control characters, another extension).
  std::filesystem::path PathOf(std::string_view name) const;
  bool Exists(std::string_view name) const;

  // A picture moved in from the drop folder.
  void Received(const std::string& name);
  // Display Image: no longer "Received but not displayed".
  void Displayed(const std::string& name);

  // Delete Selected: the file and the name in both session lists. False when
  // the file was already gone. Throws std::filesystem::filesystem_error.
  bool Delete(std::string_view name);
  // Delete All: every file of the folder listing; both session lists are
  // emptied. Returns how many were deleted.
  int DeleteAll();

  const std::vector<std::string>& session_pictures() const { return session_; }
  const std::vector<std::string>& undisplayed_pictures() const { return undisplayed_; }

 private:
  std::filesystem::path folder_;
  std::vector<std::string> session_;
  std::vector<std::string> undisplayed_;
};

}  // namespace zeb
