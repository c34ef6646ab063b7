// The slideshow files and the slideshow image library on disk.
//
// A slideshow is "Conf/Slideshows/" + name + ".ini": section "SETTINGS"
// with "Template" (a section name of "Templates.ini"), "Display" and
// "Interval" (indices into kSlideTimes) and "CompleteBluffShow" ("1"/"0"),
// and section "IMAGES" with one line per slide, "0" upward, each a file name
// inside "Conf/Slideshow Images/". The lines of "IMAGES" are read in file
// order; their keys are not sorted.
//
// REQUIRES: loop thread (the files are shared with nothing else at run time).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/settings/paths.h"

namespace zeb {

struct SlideShowSettings {
  std::string template_name;
  int display = 0;
  int interval = 0;
  bool complete_bluff_show = false;
  std::vector<std::string> images;  // as listed, present or not
};

class SlideShowFiles {
 public:
  explicit SlideShowFiles(const DataHome& home) : home_(home) {}

  std::filesystem::path FileOf(const std::string& name) const;
  // nullopt when the slideshow has no file. Throws FileError when it cannot be read.
  std::optional<SlideShowSettings> Read(const std::string& name) const;
  // Replaces the slideshow's file whole. REQUIRES: a valid name
  // (SlideShowNameProblem). Throws FileError.
  void Write(const std::string& name, const SlideShowSettings& settings) const;
  // False when there was no file.
  bool Remove(const std::string& name) const;
  // Every "*.ini" of the slideshows folder, by its name without ".ini", sorted.
  std::vector<std::string> ListSlideShows() const;

  // The image library: "*.swf", "*.jpg", "*.jpeg" and "*.bt" files (any
  // letter case), sorted by name.
  std::vector<std::string> LibraryFiles() const;
  std::filesystem::path LibraryFile(const std::string& file_name) const;
  bool LibraryHas(const std::string& file_name) const;

 private:
  const DataHome& home_;
};

// The extension in lower case, with its dot (".jpg"); empty when none.
std::string LowerExtension(const std::string& file_name);

}  // namespace zeb
