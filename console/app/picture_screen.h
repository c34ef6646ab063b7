// The picture subsystem's view of the screen, over the output driver: the
// picture display fields and the show player.
//
// REQUIRES: loop thread; the driver outlives it.
#pragma once

#include "console/output/output_driver.h"
#include "console/pictures/picture_screen.h"

namespace zeb {

class OutputPictureScreen final : public PictureScreen {
 public:
  explicit OutputPictureScreen(OutputDriver& driver) : driver_(driver) {}

  void SetPictureFiles(const PictureFiles& files) override {
    PictureFields& fields = driver_.pictures();
    fields.CombiImageFile = files.CombiImageFile;
    fields.PictureMessageFile = files.PictureMessageFile;
    fields.PictureFile = files.PictureFile;
    fields.FlashFile = files.FlashFile;
  }
  void SetPreviewedPicture(const std::string& file) override {
    driver_.pictures().CombiImageFile = file;
    driver_.pictures().PictureMessageFile = file;
  }
  void SetPictureCaption(const std::string& caption) override { driver_.pictures().PictureCaption = caption; }
  bool PlayShow(const std::string& file) override { return driver_.PlayShowFile(file); }

 private:
  OutputDriver& driver_;
};

}  // namespace zeb
