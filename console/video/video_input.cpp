// VideoInput: start-up and close, the output page's reports, the device
// pickers and switches, snapshots and the window's part in each render.
// The quality bars and the overlay are in video_picture_settings.cpp, the
// video template box in video_template_setup.cpp, the state in
// video_state_json.cpp.
#include "console/video/video_input.h"

#include "common/files/media_kind.h"

#include "console/video/snapshot_file.h"
#include "console/video/video_texts.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
namespace t = video_texts;

}  // namespace

VideoInput::VideoInput(ConsoleContext& ctx) : ctx_(ctx) {}

int VideoInput::CurrentDevice() const {
  return device_ >= 0 && device_ < static_cast<int>(devices_.names.size()) ? device_ : -1;
}

// ---- start-up and close ----

void VideoInput::LoadSettings() {
  const InputDeviceSettings& v = ctx_.settings.input_device;
  device_ = v.VideoDevice;
  size_choice_ = v.VideoSizes;
  standard_ = v.AnalogVideoStandards;
  quality_[0].position = v.Brightness;
  quality_[1].position = v.Contrast;
  quality_[2].position = v.Hue;
  quality_[3].position = v.Saturation;
  auto_quality_ = v.Auto;
  use_overlay_ = v.UseOverlay;
  transparent_ = v.Transparent;
  text_colour_ = v.TxTColour;
  background_colour_ = v.BKColour;
  font_size_ = v.FontSize;
  align_ = v.Align;
  overlay_width_edit_ = v.Width;
  enabled_ = ctx_.settings.setup.AutoVideo;
  running_ = enabled_;
  Changed();
}

void VideoInput::StartUp() {
  ApplyVideoTemplate(ctx_.settings.style.MessageTemplate);
  show_video_enabled_ = false;
  Changed();
}

void VideoInput::ButtonsEnabled() {
  show_video_enabled_ =
      IsExistingFile(PlacementFileFor(ctx_.home, ctx_.settings.style.MessageTemplate)) && HasDevice() && enabled_;
  Changed();
}

void VideoInput::Close() {
  SetVideoInput(false);
  running_ = false;
  Changed();
}

// ---- reports of the output page ----

void VideoInput::DeviceSelected(VideoDevices devices) {
  devices_ = std::move(devices);
  devices_reported_ = true;
  if (devices_.size >= 0) size_choice_ = devices_.size;
  if (!HasDevice()) {
    running_ = false;
    enabled_ = false;
    box_.enabled = false;
    show_video_enabled_ = false;
  } else {
    box_.enabled = true;
    show_video_enabled_ = true;
  }
  RefreshQuality(false);
  Changed();
}

void VideoInput::WindowMoved(int left, int top) {
  if (!moves_window_) return;
  dragged_ = std::make_pair(left, top);
  Changed();
}

void VideoInput::PreviewFrame(std::string jpeg) {
  if (!LooksLikeWholeJpeg(jpeg)) throw VideoRefusal(std::string(t::kNotJpeg));
  preview_ = std::move(jpeg);
  ++preview_number_;
  ctx_.notifier.Changed("video-frame", {{"number", preview_number_}});
}

void VideoInput::FrameCaptured(std::string jpeg) {
  if (!snapshot_wanted_) return;  // a late frame after a new start or a second page
  if (!LooksLikeWholeJpeg(jpeg)) throw VideoRefusal(std::string(t::kNotJpeg));
  snapshot_ = std::move(jpeg);
  ++snapshot_number_;
  snapshot_wanted_ = false;
  Changed();
}

// ---- "Video Source Setup" ----

void VideoInput::ChooseDevice(int index) {
  device_ = index;
  if (index >= 0) running_ = true;
  Changed();
}

void VideoInput::ChooseSize(int index) {
  size_choice_ = index;
  Changed();
}

void VideoInput::ChooseStandard(int index) {
  standard_ = index;
  Changed();
}

void VideoInput::SetEnabled(bool ticked) {
  enabled_ = ticked;
  running_ = ticked;
  show_video_enabled_ = ticked;
  Changed();
}

void VideoInput::SetVideoInput(bool ticked) {
  if (!ticked) {
    input_ = false;
    show_video_caption_ = std::string(t::kShowVideo);
    shown_ = false;
    active_ = false;
    snap_enabled_ = false;
    snapshot_wanted_ = false;
    Changed();
    return;
  }
  if (CurrentDevice() < 0) {
    input_ = false;
    Changed();
    throw VideoRefusal(std::string(t::kNoSource));
  }
  input_ = true;
  // A PC that cannot tell its monitors is taken at its word: the output page
  // is where the operator put it.
  const std::optional<int> monitors = monitor_count_ ? monitor_count_() : std::nullopt;
  if (monitors && *monitors <= 1) {
    Changed();
    throw VideoRefusal(std::string(t::kSingleMonitor));
  }
  if (!enabled_) SetEnabled(true);
  show_video_caption_ = std::string(t::kHideVideo);
  shown_ = true;
  snap_enabled_ = true;
  active_ = true;
  Changed();
}

void VideoInput::ShowVideoButton() {
  ctx_.CommitPendingEdits();
  SetVideoInput(!input_);
}

// ---- snapshots ----

void VideoInput::SnapShot() {
  if (!snap_enabled_) throw VideoRefusal(std::string(t::kVideoNotShown));
  snapshot_wanted_ = true;
  Changed();
}

std::string VideoInput::SaveSnapshot() {
  if (snapshot_.empty()) throw VideoRefusal(std::string(t::kNoSnapshot));
  const fs::path file = zeb::SaveSnapshot(ctx_.home, snapshot_, ctx_.loop.wall_now());
  snapshot_.clear();
  Changed();
  return file.filename().string();
}

void VideoInput::CancelSnapshot() {
  snapshot_.clear();
  snapshot_wanted_ = false;
  Changed();
}

// ---- the output driver's part ----

void VideoInput::ApplyVideoTemplate(const std::string& stored_template) {
  // While the operator places the window for this template, renders leave
  // it where it is being dragged, file or not.
  if (moves_window_ && stored_template == video_template_) return;
  const std::optional<fs::path> file = PlacementFileFor(ctx_.home, stored_template);
  if (!IsExistingFile(file) || !HasDevice()) {
    show_video_enabled_ = false;
    active_ = false;
    Changed();
    return;
  }
  ReadPlacement(*file, placement_);
  show_video_enabled_ = true;
  if (shown_) active_ = true;
  Changed();
}

void VideoInput::SecondDisplayOff() {
  active_ = false;
  Changed();
}

}  // namespace zeb
