// The slideshow player's screen, over the output driver: a slide goes into
// its display fields, a show file to its show player. What the Photos tab's
// displays hold comes from picture_state, set by whoever owns them; until
// then no picture display holds the screen.
//
// REQUIRES: loop thread; driver outlives it.
#pragma once

#include <functional>
#include <utility>

#include "console/core/slide_screen.h"
#include "console/output/output_driver.h"

namespace zeb {

class OutputSlideScreen final : public SlideScreen {
 public:
  explicit OutputSlideScreen(OutputDriver& driver) : driver_(driver) {}

  void ShowSlideFile(const std::string& file) override {
    driver_.pictures().SlideShowFile = file;
    driver_.pictures().CombiImageFile = file;
  }
  void PlayShowFile(const std::string& file) override { driver_.PlayShowFile(file); }
  PictureScreenState PictureState() const override { return picture_state_ ? picture_state_() : PictureScreenState{}; }

  void set_picture_state(std::function<PictureScreenState()> state) { picture_state_ = std::move(state); }

 private:
  OutputDriver& driver_;
  std::function<PictureScreenState()> picture_state_;
};

}  // namespace zeb
