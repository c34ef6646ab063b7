/*
 * Keeps the nine quick image buttons and puts their files on the output screen. Loading fills the
 * buttons' looks from the ini file; pressing one finds its file, checks that the screen can show
 * it, and then lends the driver's full-screen mode and picture fields to a single timed screen. A
 * celebration takes the same path as button 3, after its choice has been stored.
 */
#include "console/output/quick_images.h"

#include <cctype>
#include <stdexcept>
#include <system_error>

#include "common/ini/ini_file.h"
#include "console/output/output_files.h"

namespace zeb {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kSection = "quickimages";

std::string HeaderText(const CelebrationChoice& choice) {
  switch (choice.header) {
    case CelebrationChoice::Header::HappyBirthday: return "Happy Birthday";
    case CelebrationChoice::Header::Congratulations: return "Congratulations";
    case CelebrationChoice::Header::Other: return choice.other;
    case CelebrationChoice::Header::None: break;
  }
  return {};
}

}  // namespace

QuickImages::QuickImages(ConsoleContext& ctx, OutputDriver& output) : ctx_(ctx), output_(output) {
  buttons_[0] = {1, true, "How to use ZEB", ""};
  buttons_[1] = {2, true, "Sending Bluetooth Images", ""};
  buttons_[2] = {3, true, "Celebration Message", ""};
  for (int k = 4; k <= 9; ++k) buttons_[k - 1] = {k, false, "Not Used", ""};
}

void QuickImages::LoadQuickImageButtons() {
  const IniFile ini(ctx_.home.quick_images_ini());
  // Entry k belongs to button k + 3 at index k + 2: "d1" fills button 4 in buttons_[3], "d6" fills
  // button 9 in buttons_[8].
  for (int k = 1; k <= 6; ++k) {
    QuickImageButton& button = buttons_[k + 2];
    const std::string picture = ini.read_string(kSection, "d" + std::to_string(k), "");
    if (picture.empty()) {
      button = {k + 3, false, "Not Used", ""};
      continue;
    }
    const fs::path file = ctx_.home.quick_images() / picture;
    std::error_code error;
    button.visible = true;
    button.hint = ini.read_string(kSection, "h" + std::to_string(k), "");
    // A configured picture that is missing on disk leaves the button visible, with its hint but no
    // picture.
    button.picture = fs::is_regular_file(file, error) ? output_.addresses().PageAddress(file.generic_string()) : "";
  }
}

nlohmann::json QuickImages::ButtonsJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const QuickImageButton& b : buttons_)
    list.push_back({{"number", b.number}, {"visible", b.visible}, {"hint", b.hint}, {"picture", b.picture}});
  return list;
}

std::string QuickImages::ConfiguredFile(int n) const {
  switch (n) {
    case 1: return "usingZEB.swf";
    case 2: return "bluetooth.swf";
    case 3: return "celebration.swf";
    // Buttons 4 to 9 use "f1" to "f6". The ini file is read again at each call, so a changed file
    // name needs no reload of the buttons.
    default: return IniFile(ctx_.home.quick_images_ini()).read_string(kSection, "f" + std::to_string(n - 3), "");
  }
}

std::string QuickImages::QuickImageFile(int n) const {
  if (n < 1 || n > 9) throw std::out_of_range("no quick image button " + std::to_string(n));
  const std::string name = ConfiguredFile(n);
  // An empty name leaves the folder itself: the full-screen page then shows no movie.
  fs::path file = ctx_.home.quick_images() / name;
  std::error_code error;
  std::string extension = file.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The extension was lowered first, so "SHOW.SWF" can also fall back to "SHOW.html". If there is
  // no such page either, the movie's path is kept.
  if (extension == ".swf" && !fs::exists(file, error)) {
    fs::path page = file;
    page.replace_extension(".html");
    if (fs::is_regular_file(page, error)) file = page;
  }
  return name.empty() ? ctx_.home.quick_images().generic_string() + "/" : file.generic_string();
}

RenderResult QuickImages::ShowQuickImg(int n) {
  // An invalid number throws here, before the slideshow is paused or any picture field changes.
  const std::string file = QuickImageFile(n);
  if (const auto obstacle = output_.RenderObstacle(/*full_screen=*/true)) return {false, *obstacle};
  if (pause_slideshow_) pause_slideshow_();
  RotationControl* rotation = ctx_.with.rotation;
  Millis display_time = rotation ? rotation->QuickDisplayTime() : kHowToMinimumTime;
  // The how-to movie stays at least 30 seconds.
  if (n == 1 && display_time < kHowToMinimumTime) display_time = kHowToMinimumTime;
  // Written before the render, so the text is in place when the celebration movie appears.
  if (n == 3) WriteFlashTextFile(ctx_.home, HeaderText(celebration_), celebration_.message);
  ctx_.logs.WriteEventLog("UpDateHTMLNow - Set True by ShowQuickImg");

  // Taken before the timed screen starts; the rotation gets it as the template to return to.
  const std::string remembered = output_.CurrentTemplate();
  output_.pictures().FlashFile = file;
  output_.pictures().CombiImageFile = file;
  output_.set_full_screen_flash_mode(true);
  if (rotation) {
    rotation->ShowTimedScreen(remembered, display_time);
  } else {
    output_.UpdateHTML();
  }
  output_.set_full_screen_flash_mode(false);
  // The screen that was current before returns, not always the message screen.
  output_.SetCurrentTemplate(remembered);
  return output_.last_render();
}

RenderResult QuickImages::ShowCelebration(const CelebrationChoice& choice) {
  // Stored first because ShowQuickImg reads the header and message from celebration_. The choice
  // stays stored even if the screen is then refused.
  celebration_ = choice;
  return ShowQuickImg(3);
}

}  // namespace zeb
