// The display rotation as the other subsystems reach it (ctx.with.rotation)
// once slideshows exist: every timed screen (a vote screen, a picture, a
// quick image) first pauses the slideshow player, so neither a slide nor
// the end of one replaces the timed screen; the output tick after it lets
// the slideshow go on.
//
// REQUIRES: loop thread; inner outlives it.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "console/core/collaborators.h"

namespace zeb {

class SlideshowPausingRotation final : public RotationControl {
 public:
  SlideshowPausingRotation(RotationControl& inner, std::function<void()> pause_slideshow)
      : inner_(inner), pause_slideshow_(std::move(pause_slideshow)) {}

  void StartRotationIfStopped() override { inner_.StartRotationIfStopped(); }
  void ShowTimedScreen(const std::string& stored_template, Millis display_time) override {
    pause_slideshow_();
    inner_.ShowTimedScreen(stored_template, display_time);
  }
  Millis QuickDisplayTime() const override { return inner_.QuickDisplayTime(); }
  void RequestRender() override { inner_.RequestRender(); }

 private:
  RotationControl& inner_;
  std::function<void()> pause_slideshow_;
};

}  // namespace zeb
