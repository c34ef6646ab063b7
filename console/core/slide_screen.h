// What the slideshow player needs of the output screen beyond ScreenOutput:
// putting a slide into the display fields, handing a show file to the show
// player, and what a library picture display holds on the screen meanwhile.
// Implemented by the composition root over the output and picture
// subsystems, so the slideshows need neither.
//
// REQUIRES: loop thread.
#pragma once

#include <string>

namespace zeb {

// The state of the Photos tab's own displays that decides which screen the
// player returns to between slides and after Stop.
struct PictureScreenState {
  bool showing = false;         // a Display Image is in progress (PictureShowing)
  bool permanent = false;       // the Photos tab's display time is "Permanent "
  bool auto_slideshow = false;  // its "Auto Slidshow" box is checked
};

class SlideScreen {
 public:
  virtual ~SlideScreen() = default;
  // SlideShowFile and CombiImageFile := file (full path).
  virtual void ShowSlideFile(const std::string& file) = 0;
  // A BluffTitler show: loaded into the show player, the output window shows
  // the player's panel instead of its HTML panel and the show starts.
  virtual void PlayShowFile(const std::string& file) = 0;
  virtual PictureScreenState PictureState() const = 0;
};

}  // namespace zeb
