// A PictureScreen that keeps what it was told, for the picture tests.
// Test code only.
#pragma once

#include <string>
#include <vector>

#include "console/pictures/picture_screen.h"

namespace zeb::testing {

struct RecordingPictureScreen final : PictureScreen {
  void SetPictureFiles(const PictureFiles& set) override { files = set; }
  void SetPreviewedPicture(const std::string& file) override {
    files.CombiImageFile = file;
    files.PictureMessageFile = file;
  }
  void SetPictureCaption(const std::string& text) override { caption = text; }
  bool PlayShow(const std::string& file) override {
    shows.push_back(file);
    return player;
  }

  PictureFiles files;
  std::string caption;
  std::vector<std::string> shows;
  bool player = true;
};

}  // namespace zeb::testing
