// VideoInput: the picture-quality bars, the message overlay and "Save".
#include "console/video/video_input.h"

#include <cmath>

#include "common/settings/settings.h"
#include "console/video/overlay_text.h"

namespace zeb {

// ---- picture quality and the overlay ----

void VideoInput::RefreshQuality(bool from_defaults) {
  for (std::size_t i = 0; i < quality_.size(); ++i) {
    const QualityRange& range = devices_.quality[i];
    Quality& bar = quality_[i];
    // A setting the device lacks goes back to a disabled bar, which also drops any value still
    // waiting to be set on the device.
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
    // A plain refresh only mirrors the device and leaves the requested value as it was; only a
    // reset to the defaults asks the device to change.
    if (from_defaults) bar.value = value;
  }
}

void VideoInput::MoveQualityBar(int which, int position) {
  // A negative index turns into a huge one in the cast, so at() throws for it as well as for 4 and
  // above.
  Quality& bar = quality_.at(static_cast<std::size_t>(which));
  if (!bar.enabled) return;
  bar.position = position;
  // Reverses the mapping of RefreshQuality: position 90 on 0 to 100 gives 10.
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

// Takes the messages as they are at this moment; later screen changes do not reach the overlay
// until it is built again.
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
  // Throwing before the assignment keeps the old colour and publishes nothing.
  if (!colour) throw Refusal("'" + std::string(css) + "' is not a colour");
  text_colour_ = *colour;
  Changed();
}

void VideoInput::SetBackgroundColour(std::string_view css) {
  const std::optional<std::string> colour = CssToColour(css);
  if (!colour) throw Refusal("'" + std::string(css) + "' is not a colour");
  background_colour_ = *colour;
  Changed();
}

void VideoInput::SetAlign(std::string_view align) {
  if (align != "Left" && align != "Center" && align != "Right")
    throw Refusal("'" + std::string(align) + "' is not an alignment");
  align_ = std::string(align);
  Changed();
}

void VideoInput::SaveSettings() {
  // Starting from the stored settings keeps the fields that are not set below.
  InputDeviceSettings v = ctx_.settings.input_device;
  v.VideoDevice = device_;
  v.VideoSizes = size_choice_;
  v.AnalogVideoStandards = standard_;
  // The bars are saved as positions, not device values: brightness 30 on 0 to 100 is saved as 70.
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
  // The file goes first, so if writing throws, the settings in memory stay as they were.
  WriteInputDeviceSettings(ctx_.zebconf, v);
  ctx_.settings.input_device = v;
}

}  // namespace zeb
