// What the picture subsystem needs of the screen output besides the
// console's ScreenOutput: the picture display fields the template tags read,
// and the BluffTitler player for ".bt" shows. The composition root
// implements it over the output subsystem; tests record the calls.
//
// REQUIRES: loop thread.
#pragma once

#include <string>

namespace zeb {

// Full paths; empty clears a field.
struct PictureFiles {
  std::string CombiImageFile;
  std::string PictureMessageFile;
  std::string PictureFile;
  std::string FlashFile;
};

class PictureScreen {
 public:
  virtual ~PictureScreen() = default;
  // All four fields at once.
  virtual void SetPictureFiles(const PictureFiles& files) = 0;
  // The new-picture question's Yes: CombiImageFile and PictureMessageFile
  // only.
  virtual void SetPreviewedPicture(const std::string& file) = 0;
  // Shown in the next render only (the output clears it after each).
  virtual void SetPictureCaption(const std::string& caption) = 0;
  // Loads the show into BluffTitler, gives it the screen and starts it.
  // False when no BluffTitler player runs.
  virtual bool PlayShow(const std::string& file) = 0;
};

}  // namespace zeb
