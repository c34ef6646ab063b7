/*
 * Takes a previewed file to the output screen, once or in a repeating list. Choosing a preview, a
 * template and a display time only stores state; DisplayImage checks all three, sets the caption
 * and file fields, then hands over to the show player, the display rotation or, without a
 * rotation, the output itself. The auto slideshow starts through that same path, and its timer
 * ticks then swap the file fields and render again. The photo template lives in the shared
 * settings, not in the class.
 */
#include "console/pictures/photo_display.h"

#include <algorithm>
#include <system_error>

#include "common/ini/ini_file.h"

namespace zeb {
namespace fs = std::filesystem;
namespace {

constexpr std::array<int, 8> kTimedSeconds = {10, 15, 20, 25, 30, 45, 60, 90};

// Only the file name is passed on: LibraryKindOf refuses a name that starts with its last dot,
// which it could not notice in a whole path such as "x/.jpg".
std::optional<LibraryKind> KindOfPath(const std::string& file) {
  return LibraryKindOf(fs::path(file).filename().string());
}

// Template files are stored with "\" as the desktop program kept them.
fs::path TemplateFile(const DataHome& home, std::string stored) {
  std::replace(stored.begin(), stored.end(), '\\', '/');
  return home.templates() / stored;
}

}  // namespace

Millis PictureDisplayTime(int position) {
  // Must come before the lookup: position 8 is one past the eight timed entries, and at() throws
  // std::out_of_range for it. Position 1 gives 15 s, so 15000 ms.
  if (position == kPermanentPosition) return Millis{1};
  return Millis{1000 * kTimedSeconds.at(static_cast<std::size_t>(position))};
}

// The timer callback holds this, so the object must stay where it was built. Ticks come every
// second until SetAutoSlideshow is given an interval.
PhotoDisplay::PhotoDisplay(ConsoleContext& ctx, PictureLibrary& library, PictureScreen& screen)
    : ctx_(ctx), library_(library), screen_(screen), auto_timer_(ctx.loop, Millis{1000}, [this] {
        ctx_.Guarded("AutoSlideShowTimerTimer - ", [this] { AutoSlideShowTimerTimer(); });
      }) {}

void PhotoDisplay::PreviewPicture(const std::string& file) {
  preview_file_ = file;
  if (!template_choice_.empty())
    ctx_.settings.style.PhotoTemplate = IniFile(ctx_.home.templates_ini()).read_string(template_choice_, "file", "");
}

std::optional<std::string_view> PhotoDisplay::ChooseTemplate(const std::string& name) {
  template_choice_ = name;
  const std::string file = IniFile(ctx_.home.templates_ini()).read_string(name, "file", "");
  std::error_code error;
  // The error_code overload makes a failed file check count as "not found" instead of throwing.
  // The "/" form of the path serves this check only; the setting keeps the stored spelling.
  if (name.empty() || file.empty() || !fs::is_regular_file(TemplateFile(ctx_.home, file), error)) {
    ctx_.settings.style.PhotoTemplate.clear();
    return kPhotoTemplateNotFound;
  }
  ctx_.settings.style.PhotoTemplate = file;
  ctx_.zebconf.write("STYLE", "PhotoTemplate", file);
  return std::nullopt;
}

void PhotoDisplay::SetFieldsFor(const std::string& file) {
  // Starting from a fresh PictureFiles empties the fields of the other kinds, so a picture shown
  // after a movie leaves no FlashFile behind. A show fills CombiImageFile alone.
  PictureFiles files{.CombiImageFile = file};
  const auto kind = KindOfPath(file);
  if (kind != LibraryKind::Show) {
    files.PictureMessageFile = file;
    (kind == LibraryKind::Flash ? files.FlashFile : files.PictureFile) = file;
  }
  screen_.SetPictureFiles(files);
}

// Renders with whatever template is current and leaves the caption as it is. Without an output
// nothing renders, yet the answer is true; false comes only from PlayShow.
bool PhotoDisplay::AssignPicture(const std::string& file) {
  SetFieldsFor(file);
  if (KindOfPath(file) == LibraryKind::Show) return screen_.PlayShow(file);
  if (ctx_.with.output) ctx_.with.output->UpdateHTML();
  return true;
}

std::optional<std::string_view> PhotoDisplay::DisplayImage(const std::string& caption) {
  if (photo_template().empty()) return kNoPhotoTemplate;
  if (preview_file_.empty()) return kNoPreviewFile;
  if (!display_time_) return kNoDisplayTime;

  // Comes after the checks, so a refused request leaves the slideshow running. Calling an empty
  // std::function would throw, hence the test.
  if (pause_slideshow_) pause_slideshow_();
  screen_.SetPictureCaption(caption);
  SetFieldsFor(preview_file_);
  if (KindOfPath(preview_file_) == LibraryKind::Show) {
    // The show has the screen until the operator chooses another one.
    if (!screen_.PlayShow(preview_file_)) return kNoPlayerForShow;
  } else if (ctx_.with.rotation) {
    ctx_.with.rotation->ShowTimedScreen(photo_template(), PictureDisplayTime(*display_time_));
    // A permanent picture gets a timed screen of just 1 ms; making the photo template the current
    // one is what keeps it up. Timed entries leave the current template alone.
    if (permanent() && ctx_.with.output) ctx_.with.output->SetCurrentTemplate(photo_template());
  } else if (ctx_.with.output) {
    ctx_.with.output->SetCurrentTemplate(photo_template());
    ctx_.with.output->UpdateHTML();
  }
  picture_showing_ = true;
  ctx_.logs.WriteEventLog("UpDateHTMLNow - Set True by DisplayPhotoBtn");
  const fs::path shown(preview_file_);
  // Only a file directly in the library folder leaves the "not displayed" list; the folder paths
  // are compared as written.
  if (shown.parent_path() == library_.folder()) library_.Displayed(shown.filename().string());
  return std::nullopt;
}

void PhotoDisplay::CancelDisplay() {
  template_choice_.clear();
  // Position 0 is the first timed entry, so permanent() turns false. PhotoTemplate itself stays
  // set.
  display_time_ = 0;
  if (ctx_.with.rotation) {
    ctx_.with.rotation->ShowTimedScreen(ctx_.settings.style.MessageTemplate, Millis{1});
  } else if (ctx_.with.output) {
    ctx_.with.output->SetCurrentTemplate(ctx_.settings.style.MessageTemplate);
    ctx_.with.output->UpdateHTML();
  }
}

bool PhotoDisplay::AddToAutoSlideshow(const std::string& name, std::optional<int> selected_line) {
  if (!library_.Exists(name)) return false;
  const int count = static_cast<int>(auto_list_.size());
  const int at = selected_line && *selected_line >= 0 && *selected_line < count ? *selected_line + 1 : 0;
  auto_list_.insert(auto_list_.begin() + at, name);
  return true;
}

void PhotoDisplay::DeleteAutoSlideshowLine(int line) {
  if (line < 0 || line >= static_cast<int>(auto_list_.size())) return;
  auto_list_.erase(auto_list_.begin() + line);
  if (auto_position_ >= static_cast<int>(auto_list_.size())) auto_position_ = 0;
}

std::optional<std::string_view> PhotoDisplay::SetAutoSlideshow(bool on, std::optional<int> interval_position) {
  auto_on_ = on;
  if (auto_list_.empty() || !on) {
    auto_timer_.stop();
    return std::nullopt;
  }
  auto_position_ = 0;
  // Makes DisplayImage leave the photo template current, which the ticks rely on: AssignPicture
  // renders without choosing a template.
  display_time_ = kPermanentPosition;
  if (interval_position) auto_timer_.set_interval(PictureDisplayTime(*interval_position));
  auto_timer_.start();
  // The first display is the list's first line; the ticks go on from the second.
  PreviewPicture((library_.folder() / auto_list_.front()).string());
  return DisplayImage("");
}

void PhotoDisplay::AutoSlideShowTimerTimer() {
  // An emptied list has nothing to show: the cycling stops.
  if (auto_list_.empty()) {
    auto_timer_.stop();
    return;
  }
  // Three lines run 0, 1, 2, 0. A single line stays at 0 and is rendered again at every tick.
  auto_position_ = auto_position_ + 1 >= static_cast<int>(auto_list_.size()) ? 0 : auto_position_ + 1;
  AssignPicture((library_.folder() / auto_list_[static_cast<std::size_t>(auto_position_)]).string());
}

}  // namespace zeb
