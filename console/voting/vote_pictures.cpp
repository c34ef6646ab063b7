/*
 * Lists, checks and names the pictures of three fixed folders under the data home.
 * ListVotePictures offers relative paths, ResolveVotePicture turns a chosen one into a full path
 * after checking it, and VotePictureRelative goes the other way by comparing text, without looking
 * at the disk.
 */
#include "console/voting/vote_pictures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <system_error>

namespace zeb {
namespace fs = std::filesystem;
namespace {

constexpr std::array<std::string_view, 3> kFolders = {"Conf/Picture Messages", "Conf/Bluetooth Received",
                                                      "Conf/Slideshow Images"};

// The extension is lowered first, so "A.JPG" counts. tolower needs the unsigned char, since a
// negative value is undefined for it.
bool IsPictureName(const fs::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".jpg" || extension == ".jpeg" || extension == ".png" || extension == ".gif" ||
         extension == ".swf";
}

// The folder a relative path starts with, or empty.
std::string_view FolderOf(std::string_view relative) {
  // The slash test keeps "Conf/Picture Messages2/a.jpg" out, and the size test demands at least
  // one character after the slash.
  for (std::string_view folder : kFolders)
    if (relative.size() > folder.size() + 1 && relative.substr(0, folder.size()) == folder &&
        relative[folder.size()] == '/')
      return folder;
  return {};
}

// Both paths are resolved through links and compared part by part, so a link in a picture folder
// that leads elsewhere is not inside. A path that cannot be resolved counts as outside.
bool Inside(const fs::path& file, const fs::path& folder) {
  std::error_code error;
  const fs::path real_file = fs::weakly_canonical(file, error);
  if (error) return false;
  const fs::path real_folder = fs::weakly_canonical(folder, error);
  if (error) return false;
  const auto [end, _] = std::mismatch(real_folder.begin(), real_folder.end(), real_file.begin(), real_file.end());
  return end == real_folder.end();
}

}  // namespace

std::vector<PictureFolder> ListVotePictures(const DataHome& home) {
  std::vector<PictureFolder> out;
  for (std::string_view folder : kFolders) {
    PictureFolder listed{.folder = std::string(folder)};
    std::error_code error;
    // A folder that cannot be opened sets error and skips the loop, which leaves its list empty.
    // Subfolders are not entered.
    for (fs::directory_iterator it(home.root() / folder, error), end; !error && it != end; it.increment(error)) {
      if (it->is_regular_file(error) && IsPictureName(it->path()))
        listed.files.push_back(std::string(folder) + "/" + it->path().filename().string());
    }
    // Directory iteration has no defined order.
    std::sort(listed.files.begin(), listed.files.end());
    out.push_back(std::move(listed));
  }
  return out;
}

fs::path ResolveVotePicture(const DataHome& home, std::string_view relative) {
  const std::string_view folder = FolderOf(relative);
  const fs::path path(relative);
  // Whole path parts are compared, so "a..b.jpg" passes while "Conf/Picture Messages/../a.jpg"
  // does not.
  const bool climbs = std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
  if (folder.empty() || climbs || relative.find('\\') != std::string_view::npos)
    throw std::invalid_argument("Choose a picture from the picture folders");
  if (!IsPictureName(path)) throw std::invalid_argument("Choose a JPEG, PNG, GIF or Flash file");
  const fs::path full = home.root() / path;
  std::error_code error;
  if (!fs::is_regular_file(full, error) || !Inside(full, home.root() / folder))
    throw std::invalid_argument("The picture " + std::string(relative) + " can not be found");
  return full;
}

std::string VotePictureRelative(const DataHome& home, std::string_view full_path) {
  std::string root = home.root().generic_string();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  std::string file(full_path);
  std::replace(file.begin(), file.end(), '\\', '/');
  // With the root "/data" the next character must be a slash, so "/data2/Conf/..." is not taken as
  // lying under it.
  if (file.size() <= root.size() + 1 || file.compare(0, root.size(), root) != 0 || file[root.size()] != '/') return {};
  const std::string relative = file.substr(root.size() + 1);
  if (FolderOf(relative).empty() || relative.find("/../") != std::string::npos) return {};
  return relative;
}

}  // namespace zeb
