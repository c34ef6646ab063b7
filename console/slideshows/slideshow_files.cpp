/*
 * Turns slideshow names and library file names into paths, and keeps each slideshow as one ini
 * file. Read and Write must agree on the section and key names, so a change to one needs the same
 * change in the other. Read passes the time indices on without a range check. A missing folder
 * gives an empty listing, whereas a failed delete throws.
 */
#include "console/slideshows/slideshow_files.h"

#include <algorithm>
#include <cctype>

#include "common/files/file_io.h"
#include "common/ini/ini_file.h"
#include "console/slideshows/slideshow_names.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

constexpr char kSettings[] = "SETTINGS";
constexpr char kImages[] = "IMAGES";

bool IsLibraryExtension(const std::string& extension) {
  return extension == ".swf" || extension == ".jpg" || extension == ".jpeg" || extension == ".bt";
}

}  // namespace

std::string LowerExtension(const std::string& file_name) {
  // Only the last extension counts: "a.b.JPG" gives ".jpg". A file named just ".jpg" has none,
  // because a leading dot belongs to the stem.
  std::string extension = fs::path(file_name).extension().string();
  // A plain char can be negative for non-ASCII bytes, and tolower is undefined for such values,
  // hence the cast to unsigned char.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// The suffix is appended, not set as the extension, so "Week 1.5" becomes "Week 1.5.ini" and
// stem() in ListSlideShows gives the whole name back.
fs::path SlideShowFiles::FileOf(const std::string& name) const { return home_.slideshows() / (name + ".ini"); }

std::optional<SlideShowSettings> SlideShowFiles::Read(const std::string& name) const {
  const IniFile ini(FileOf(name));
  if (!ini.exists()) return std::nullopt;
  SlideShowSettings out;
  out.template_name = ini.read_string(kSettings, "Template", "");
  out.display = ini.read_int(kSettings, "Display", 0);
  out.interval = ini.read_int(kSettings, "Interval", 0);
  out.complete_bluff_show = ini.read_bool(kSettings, "CompleteBluffShow", false);
  // Every line counts, in file order: a hand-edited file may repeat a key.
  for (const auto& [key, value] : ini.lines(kImages)) out.images.push_back(value);
  return out;
}

void SlideShowFiles::Write(const std::string& name, const SlideShowSettings& settings) const {
  // One write of the whole text: a failure leaves the old slideshow, never half of the new one.
  std::string text = "[SETTINGS]\r\n";
  text += "Template=" + settings.template_name + "\r\n";
  text += "Display=" + std::to_string(settings.display) + "\r\n";
  text += "Interval=" + std::to_string(settings.interval) + "\r\n";
  text += std::string("CompleteBluffShow=") + (settings.complete_bluff_show ? "1" : "0") + "\r\n";
  text += "[IMAGES]\r\n";
  // The slides "a.jpg" and "b.swf" become the lines "0=a.jpg" and "1=b.swf".
  for (std::size_t i = 0; i < settings.images.size(); ++i)
    text += std::to_string(i) + "=" + settings.images[i] + "\r\n";
  // The checks come before the folder or file is touched, so a throw from them leaves the old
  // slideshow in place.
  CheckIniEntry(kSettings, "Template", settings.template_name);
  for (const auto& image : settings.images) CheckIniEntry(kImages, "0", image);
  std::error_code ec;
  fs::create_directories(home_.slideshows(), ec);
  ReplaceFileAtomically(FileOf(name), text);
}

bool SlideShowFiles::Remove(const std::string& name) const {
  std::error_code ec;
  // For a missing file, remove answers false and sets no error, so ec means that an existing file
  // could not be deleted.
  const bool removed = fs::remove(FileOf(name), ec);
  if (ec) throw FileError("Could not delete " + FileOf(name).string() + ": " + ec.message());
  return removed;
}

std::vector<std::string> SlideShowFiles::ListSlideShows() const {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing folder sets ec and ends the loop at once. Each increment sets ec afresh, so a failed
  // type check skips only its own entry.
  for (fs::directory_iterator it(home_.slideshows(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (it->is_regular_file(ec) && LowerExtension(file) == ".ini") names.push_back(it->path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> SlideShowFiles::LibraryFiles() const {
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::directory_iterator it(home_.slideshow_images(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (it->is_regular_file(ec) && IsLibraryExtension(LowerExtension(file))) files.push_back(file);
  }
  std::sort(files.begin(), files.end());
  return files;
}

fs::path SlideShowFiles::LibraryFile(const std::string& file_name) const {
  return home_.slideshow_images() / file_name;
}

bool SlideShowFiles::LibraryHas(const std::string& file_name) const {
  std::error_code ec;
  // A name from a file written by hand must not reach outside the library.
  return !LibraryFileNameProblem(file_name) && fs::is_regular_file(LibraryFile(file_name), ec);
}

}  // namespace zeb
