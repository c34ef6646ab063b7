// VideoInput: the state the pages follow, and its announcement.
#include "console/video/video_input.h"

#include "console/video/overlay_text.h"
#include "console/video/video_texts.h"

namespace zeb {
namespace {

namespace t = video_texts;

// Sent as the overlay's "top"; a constant, while its "right" comes from a member.
constexpr int kOverlayTop = 15;

}  // namespace

// Builds the whole state afresh from the members and changes nothing. Changed() compares this
// result with the last one announced, so each field here also decides whether the pages are told;
// a value that differed on every call would defeat that comparison.
nlohmann::json VideoInput::ToJson() const {
  using nlohmann::json;
  json quality = json::array();
  for (std::size_t i = 0; i < quality_.size(); ++i) {
    const Quality& bar = quality_[i];
    // The name, the reported support and the bar itself are matched by index alone, so the three
    // lists must keep the same order. "value" is null while the bar has none.
    quality.push_back({{"name", kQualityNames[i]},
                       {"supported", devices_.quality[i].supported},
                       {"enabled", bar.enabled},
                       {"min", bar.min},
                       {"max", bar.max},
                       {"step", bar.step},
                       {"position", bar.position},
                       {"value", bar.value ? json(*bar.value) : json(nullptr)}});
  }
  // Absent values get a fixed form: a null capture screen, snapshot 0 when no picture is held, and
  // white text on black where a colour has no CSS form.
  return {
      {"devices_reported", devices_reported_},
      {"capture_screen", capture_screen_.empty() ? json(nullptr) : json(capture_screen_)},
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

// Callers may call this after any step, since a state equal to the last announced one sends
// nothing. SavePlacement, for example, comes here twice, and the second call announces only what
// changed since the first. published_ is replaced before the notice goes out, so a call made
// during the notice would already compare with the new state.
void VideoInput::Changed() {
  nlohmann::json state = ToJson();
  if (state == published_) return;
  published_ = std::move(state);
  // The state holds guest messages: pages read it with GET /api/video.
  ctx_.notifier.Changed("video");
}

}  // namespace zeb
