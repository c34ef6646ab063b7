#include "console/video/video_input.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <tuple>

#include "common/ini/ini_file.h"
#include "common/settings/settings.h"
#include "console/video/overlay_text.h"
#include "console/video/snapshot_file.h"
#include "console/video/video_texts.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
namespace t = video_texts;

constexpr int kOverlayTop = 15;

// An edit's text as a whole number, refused as the operator would see it.
int WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw VideoRefusal("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

bool FileExists(const std::optional<fs::path>& file) {
  std::error_code error;
  return file && fs::is_regular_file(*file, error);
}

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
      FileExists(PlacementFileFor(ctx_.home, ctx_.settings.style.MessageTemplate)) && HasDevice() && enabled_;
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
  if (!LooksLikeJpeg(jpeg)) throw VideoRefusal(std::string(t::kNotJpeg));
  preview_ = std::move(jpeg);
  ++preview_number_;
  ctx_.notifier.Changed("video-frame", {{"number", preview_number_}});
}

void VideoInput::FrameCaptured(std::string jpeg) {
  if (!snapshot_wanted_) return;  // a late frame after a new start or a second page
  if (!LooksLikeJpeg(jpeg)) throw VideoRefusal(std::string(t::kNotJpeg));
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
  if (commit_pending_edits_) commit_pending_edits_();
  SetVideoInput(!input_);
}

void VideoInput::RefreshQuality(bool from_defaults) {
  for (std::size_t i = 0; i < quality_.size(); ++i) {
    const QualityRange& range = devices_.quality[i];
    Quality& bar = quality_[i];
    if (!range.supported) {
      bar = Quality{};
      continue;
    }
    bar.min = range.min;
    bar.max = range.max;
    bar.step = range.step;
    const double value = from_defaults ? range.fallback : range.current;
    // The bar runs opposite to the value.
    bar.position = static_cast<int>(std::lround(range.min + range.max - value));
    bar.enabled = !auto_quality_;
    if (from_defaults) bar.value = value;
  }
}

void VideoInput::MoveQualityBar(int which, int position) {
  Quality& bar = quality_.at(static_cast<std::size_t>(which));
  if (!bar.enabled) return;
  bar.position = position;
  bar.value = bar.min + bar.max - position;
  Changed();
}

void VideoInput::SetAuto(bool ticked) {
  auto_quality_ = ticked;
  RefreshQuality(false);
  Changed();
}

void VideoInput::QualityDefault() {
  RefreshQuality(true);
  Changed();
}

void VideoInput::BuildOverlay() {
  overlay_right_ = devices_.video_width;
  overlay_text_ = OverlayText(ctx_.displayed, ctx_.DisplayCount);
}

void VideoInput::SetOverlayOptions(const OverlayOptions& options) {
  keep_aspect_ = options.keep_aspect;
  use_overlay_ = options.use_overlay;
  transparent_ = options.transparent;
  font_size_ = options.font_size;
  if (use_overlay_) BuildOverlay();
  Changed();
}

void VideoInput::SetOverlayWidth(std::string_view text) {
  overlay_right_ = CutOverlayWidth(text, devices_.video_width);
  overlay_width_edit_ = std::to_string(overlay_right_);
  Changed();
}

void VideoInput::SetTextColour(std::string_view css) {
  const std::optional<std::string> colour = CssToColour(css);
  if (!colour) throw VideoRefusal("'" + std::string(css) + "' is not a colour");
  text_colour_ = *colour;
  Changed();
}

void VideoInput::SetBackgroundColour(std::string_view css) {
  const std::optional<std::string> colour = CssToColour(css);
  if (!colour) throw VideoRefusal("'" + std::string(css) + "' is not a colour");
  background_colour_ = *colour;
  Changed();
}

void VideoInput::SetAlign(std::string_view align) {
  if (align != "Left" && align != "Center" && align != "Right")
    throw VideoRefusal("'" + std::string(align) + "' is not an alignment");
  align_ = std::string(align);
  Changed();
}

void VideoInput::SaveSettings() {
  InputDeviceSettings v = ctx_.settings.input_device;
  v.VideoDevice = device_;
  v.VideoSizes = size_choice_;
  v.AnalogVideoStandards = standard_;
  v.Brightness = quality_[0].position;
  v.Contrast = quality_[1].position;
  v.Hue = quality_[2].position;
  v.Saturation = quality_[3].position;
  v.TxTColour = text_colour_;
  v.BKColour = background_colour_;
  v.FontSize = font_size_;
  v.Align = align_;
  v.UseOverlay = use_overlay_;
  v.Auto = auto_quality_;
  v.Transparent = transparent_;
  WriteInputDeviceSettings(ctx_.zebconf, v);
  ctx_.settings.input_device = v;
}

// ---- the video template box ----

void VideoInput::ChooseVideoTemplate(std::string_view description) {
  if (description.empty()) throw VideoRefusal(std::string(t::kNoTemplateChosen));
  const std::string file = IniFile(ctx_.home.templates_ini()).read_string(description, "file", "");
  if (!FileExists(ctx_.home.resolve_template(file))) throw VideoRefusal(std::string(t::kTemplateNotFound));
  ctx_.settings.style.MessageTemplate = file;
  ctx_.notifier.Changed("templates");
  if (ctx_.with.output) {
    ctx_.with.output->SetCurrentTemplate(file);
    ctx_.with.output->UpdateHTML();
  }
  video_template_ = file;
  box_.waiting = true;
  SetEnabled(true);
  dragged_.reset();
  if (!ReadPlacement(PlacementFileFor(ctx_.home, file).value_or(fs::path()), placement_)) {
    // The output page fills the output monitor, so the middle of the monitor
    // less half the page is its top left corner.
    placement_ = VideoPlacement{};
  }
  box_.height = std::to_string(placement_.height);
  box_.width = std::to_string(placement_.width);
  moves_window_ = true;
  active_ = true;
  show_video_enabled_ = true;
  box_.editing = true;
  box_.cancel = true;
  box_.waiting = false;
  Changed();
}

void VideoInput::UpdatePlacement(std::string_view height, std::string_view width) {
  const int h = WholeNumber(height);
  const int w = WholeNumber(width);
  if (dragged_) std::tie(placement_.left, placement_.top) = *dragged_;
  placement_.height = h;
  placement_.width = w;
  box_.height = std::to_string(h);
  box_.width = std::to_string(w);
  Changed();
}

void VideoInput::SavePlacement(std::string_view height, std::string_view width) {
  const std::optional<fs::path> file = PlacementFileFor(ctx_.home, video_template_);
  if (!file) throw VideoRefusal(std::string(t::kNoTemplateChosen));
  UpdatePlacement(height, width);
  moves_window_ = false;
  WritePlacement(*file, placement_);
  box_.editing = false;
  Changed();
}

void VideoInput::CancelPlacement() {
  active_ = false;
  moves_window_ = false;
  box_.editing = false;
  box_.cancel = false;
  Changed();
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
  if (!FileExists(file) || !HasDevice()) {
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

nlohmann::json VideoInput::ToJson() const {
  using nlohmann::json;
  json quality = json::array();
  for (std::size_t i = 0; i < quality_.size(); ++i) {
    const Quality& bar = quality_[i];
    quality.push_back({{"name", kQualityNames[i]},
                       {"supported", devices_.quality[i].supported},
                       {"enabled", bar.enabled},
                       {"min", bar.min},
                       {"max", bar.max},
                       {"step", bar.step},
                       {"position", bar.position},
                       {"value", bar.value ? json(*bar.value) : json(nullptr)}});
  }
  return {
      {"devices_reported", devices_reported_},
      {"devices", devices_.names},
      {"device", device_},
      {"sizes", devices_.sizes},
      {"size", size_choice_},
      {"standards", json::array()},
      {"standard", standard_},
      {"video_width", devices_.video_width},
      {"enabled", enabled_},
      {"enable_visible", HasDevice()},
      {"running", running_},
      {"input", input_},
      {"shown", shown_},
      {"active", active_},
      {"show_video_enabled", show_video_enabled_},
      {"show_video_caption", show_video_caption_},
      {"snap_enabled", snap_enabled_},
      {"placement",
       {{"left", placement_.left}, {"top", placement_.top}, {"width", placement_.width}, {"height", placement_.height}}},
      {"moves_window", moves_window_},
      {"box",
       {{"caption", HasDevice() ? t::kBoxCaption : t::kBoxCaptionDisabled},
        {"enabled", box_.enabled},
        {"editing", box_.editing},
        {"cancel", box_.cancel},
        {"waiting", box_.waiting},
        {"height", box_.height},
        {"width", box_.width},
        {"template", video_template_}}},
      {"quality", quality},
      {"auto", auto_quality_},
      {"keep_aspect", keep_aspect_},
      {"overlay",
       {{"use", use_overlay_},
        {"transparent", transparent_},
        {"font_size", font_size_},
        {"font_px", OverlayFontSize(font_size_)},
        {"text_colour", text_colour_},
        {"text_css", ColourToCss(text_colour_).value_or("#ffffff")},
        {"background_colour", background_colour_},
        {"background_css", ColourToCss(background_colour_).value_or("#000000")},
        {"align", align_},
        {"width_edit", overlay_width_edit_},
        {"top", kOverlayTop},
        {"right", overlay_right_},
        {"text", overlay_text_}}},
      {"font_sizes", OverlayFontSizes()},
      {"snapshot_wanted", snapshot_wanted_},
      {"snapshot", snapshot_.empty() ? 0 : snapshot_number_},
  };
}

void VideoInput::Changed() {
  nlohmann::json state = ToJson();
  if (state == published_) return;
  published_ = std::move(state);
  // The state holds guest messages: pages read it with GET /api/video.
  ctx_.notifier.Changed("video");
}

}  // namespace zeb
