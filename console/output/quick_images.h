// The quick image panel ("Display Time for quick images and voting screens"):
// nine buttons that put a full-screen movie, page or picture from the quick
// images folder on the output screen for the display time, after which the
// screen before it returns. Buttons 1 to 3 are fixed (the how-to movie, the
// Bluetooth movie, the celebration screen); 4 to 9 come from
// "quickimages.ini". Each is a timed screen of the display rotation.
//
// REQUIRES: loop thread.
#pragma once

#include <array>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "console/core/console_context.h"
#include "console/output/output_driver.h"

namespace zeb {

inline constexpr Millis kHowToMinimumTime{30000};

struct QuickImageButton {
  int number = 0;  // 1 to 9
  bool visible = true;
  std::string hint;
  std::string picture;  // page address of its picture; empty: none
};

// The celebration panel ("Select Header and Message").
struct CelebrationChoice {
  enum class Header { None, HappyBirthday, Congratulations, Other };
  Header header = Header::HappyBirthday;
  std::string other;    // OtherEdit, used with Header::Other
  std::string message;  // CelMessage, its lines as typed
};

class QuickImages {
 public:
  QuickImages(ConsoleContext& ctx, OutputDriver& output);
  QuickImages(const QuickImages&) = delete;
  QuickImages& operator=(const QuickImages&) = delete;

  // Start-up: buttons 4 to 9 from "quickimages.ini" ("d" + k picture, "h" + k
  // hint; an empty "d" hides the button with the hint "Not Used").
  void LoadQuickImageButtons();
  const std::array<QuickImageButton, 9>& buttons() const { return buttons_; }
  nlohmann::json ButtonsJson() const;

  // One quick screen. Refused with the reason, before anything changes (the
  // rotation goes on), when the screen cannot show it: the current template
  // or the full-screen page is missing, or a show template has no player.
  // A render that fails after that answers its reason too.
  // REQUIRES: 1 <= n <= 9 (std::out_of_range otherwise).
  RenderResult ShowQuickImg(int n);
  // The celebration panel's OK: writes "flashtext.txt" and shows button 3.
  RenderResult ShowCelebration(const CelebrationChoice& choice);

  // The file button n puts on the screen (full path). A ".swf" that does not
  // exist is replaced by an ".html" of the same name when there is one.
  std::string QuickImageFile(int n) const;

  // Stops the slideshow's interval and display timers before a quick screen.
  void set_slideshow_pause(std::function<void()> pause) { pause_slideshow_ = std::move(pause); }

 private:
  std::string ConfiguredFile(int n) const;

  ConsoleContext& ctx_;
  OutputDriver& output_;
  std::array<QuickImageButton, 9> buttons_;
  CelebrationChoice celebration_;
  std::function<void()> pause_slideshow_;
};

}  // namespace zeb
