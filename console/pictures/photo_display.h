// Putting library entries on the output screen from the "Photos  " tab:
// the preview, the template picker, Display Image for a display time (or
// "Permanent "), Cancel Display and the auto slideshow that cycles through a
// hand-picked list of entries. Pictures and Flash movies render through the
// photo template as a timed screen of the display rotation; ".bt" shows go
// to BluffTitler.
//
// REQUIRES: loop thread; ctx, library and screen outlive it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/loop/timer.h"
#include "console/core/console_context.h"
#include "console/pictures/picture_library.h"
#include "console/pictures/picture_screen.h"

namespace zeb {

// "PicMsgSelectTime": eight timed entries, then "Permanent ".
inline constexpr std::array<std::string_view, 9> kPictureDisplayTimes = {"10 (Secs)", "15 (Secs)", "20 (Secs)",
                                                                         "25 (Secs)", "30 (Secs)", "45 (Secs)",
                                                                         "60 (Secs)", "90 (Secs)", "Permanent "};
inline constexpr int kPermanentPosition = 8;
// What a display time entry holds the screen for; "Permanent " gives 1 ms
// (the next output tick renders the photo template again).
Millis PictureDisplayTime(int position);

inline constexpr std::string_view kNoPhotoTemplate = "You must select a template to use";
inline constexpr std::string_view kNoPreviewFile = "Your must load a picture to display";
inline constexpr std::string_view kNoDisplayTime = "You must select a time for the image to display";
inline constexpr std::string_view kNoPlayerForShow =
    "No BluffTitler player is running, so a Bluff Titler file cannot be shown";
inline constexpr std::string_view kPhotoTemplateNotFound =
    "The Template File for Picture Message you have selected can not be found";

class PhotoDisplay {
 public:
  PhotoDisplay(ConsoleContext& ctx, PictureLibrary& library, PictureScreen& screen);
  PhotoDisplay(const PhotoDisplay&) = delete;
  PhotoDisplay& operator=(const PhotoDisplay&) = delete;

  // PreviewPicture: file becomes PreviewFile; a template name shown in the
  // picker resolves PhotoTemplate again.
  void PreviewPicture(const std::string& file);
  const std::string& preview_file() const { return preview_file_; }
  void ClearPreview() { preview_file_.clear(); }

  // The template picker: the name's "file" in "Templates.ini". A file that
  // is not there clears PhotoTemplate and answers kPhotoTemplateNotFound.
  std::optional<std::string_view> ChooseTemplate(const std::string& name);
  const std::string& template_choice() const { return template_choice_; }
  const std::string& photo_template() const { return ctx_.settings.style.PhotoTemplate; }

  // The display time picker; nullopt: none chosen.
  void set_display_time(std::optional<int> position) { display_time_ = position; }
  std::optional<int> display_time() const { return display_time_; }

  // Display Image of PreviewFile with the caption for its first render.
  // nullopt when shown, else the message that refused it.
  std::optional<std::string_view> DisplayImage(const std::string& caption);
  // Cancel Display: the message screen at once.
  void CancelDisplay();
  // Sets the display fields for file and renders (a ".bt" plays instead;
  // false when no player runs).
  bool AssignPicture(const std::string& file);

  // A Display Image is in progress; the output tick clears it.
  bool picture_showing() const { return picture_showing_; }
  void OutputTick() { picture_showing_ = false; }
  // The Photos tab's display time is "Permanent ".
  bool permanent() const { return display_time_ == kPermanentPosition; }

  // The auto slideshow list. Add inserts after the selected line (at the
  // top when none); a vanished entry is not added (false).
  bool AddToAutoSlideshow(const std::string& name, std::optional<int> selected_line);
  void DeleteAutoSlideshowLine(int line);
  const std::vector<std::string>& auto_slideshow() const { return auto_list_; }
  int auto_position() const { return auto_position_; }
  // The auto slideshow check box and its interval picker (nullopt: none
  // chosen, the interval in force stays). Checking it displays the first
  // line at once, permanently; the answer is Display Image's.
  std::optional<std::string_view> SetAutoSlideshow(bool on, std::optional<int> interval_position);
  bool auto_slideshow_on() const { return auto_on_; }
  Timer& auto_slideshow_timer() { return auto_timer_; }
  void AutoSlideShowTimerTimer();

  // Stops the slideshow's interval and display timers before a picture.
  void set_slideshow_pause(std::function<void()> pause) { pause_slideshow_ = std::move(pause); }

 private:
  void SetFieldsFor(const std::string& file);

  ConsoleContext& ctx_;
  PictureLibrary& library_;
  PictureScreen& screen_;
  std::string preview_file_;
  std::string template_choice_;
  std::optional<int> display_time_ = 0;
  bool picture_showing_ = false;
  std::vector<std::string> auto_list_;
  int auto_position_ = 0;
  bool auto_on_ = false;
  Timer auto_timer_;
  std::function<void()> pause_slideshow_;
};

}  // namespace zeb
