// The video input: a camera or capture card opened by the output page's
// browser and shown there as a window over the rendered page, placed per
// template, with the screen messages laid over it; snapshots from it go to
// the picture library.
//
// The browser is the capture kit. It reports its devices, their sizes and
// picture-quality ranges (DeviceSelected), where the operator dragged the
// window (WindowMoved), preview frames for the console and captured
// snapshots; it follows the state this class publishes (topic "video",
// ToJson) for which device runs, where the window sits, whether it is shown,
// the overlay and the quality values to apply.
//
// REQUIRES: loop thread; ctx outlives it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "console/core/collaborators.h"
#include "console/core/console_context.h"
#include "console/video/video_placement.h"

namespace zeb {

// An operator action refused; what() is the message for the operator.
class VideoRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One picture-quality setting of the device: 0 brightness, 1 contrast,
// 2 hue, 3 saturation.
struct QualityRange {
  bool supported = false;
  double min = 0, max = 1, step = 1, fallback = 0, current = 0;  // fallback: the device's default
};
inline constexpr std::array<const char*, 4> kQualityNames{"brightness", "contrast", "hue", "saturation"};

// What the browser found: its capture devices and, for the one running, its
// sizes, its current size and width and its quality ranges.
struct VideoDevices {
  std::vector<std::string> names;
  std::vector<std::string> sizes;
  int size = -1;
  int video_width = 0;
  std::array<QualityRange, 4> quality{};
};

class VideoInput final : public VideoOutput {
 public:
  explicit VideoInput(ConsoleContext& ctx);
  VideoInput(const VideoInput&) = delete;
  VideoInput& operator=(const VideoInput&) = delete;

  // How many monitors the PC has; nullopt when it cannot tell.
  void set_monitor_count(std::function<std::optional<int>()> count) { monitor_count_ = std::move(count); }

  // ---- start-up and close ----
  // The stored settings into the controls; "Enable On / Off" from AutoVideo.
  void LoadSettings();
  // Loads the message template's placement; "Show Video" stays disabled
  // until start-up ends.
  void StartUp();
  // End of start-up: "Show Video" is enabled when the message template has
  // a placement file, a device exists and "Enable On / Off" is ticked.
  void ButtonsEnabled();
  // Unticks "Activate video output" and stops the video.
  void Close();

  // ---- reports of the output page's browser ----
  void DeviceSelected(VideoDevices devices);
  void WindowMoved(int left, int top);
  // The newest preview frame (a JPEG), for the console's preview.
  void PreviewFrame(std::string jpeg);
  const std::string& preview() const { return preview_; }
  std::uint64_t preview_number() const { return preview_number_; }
  // The frame asked for by SnapShot; throws VideoRefusal when it is not a JPEG.
  void FrameCaptured(std::string jpeg);

  // ---- "Video Source Setup" ----
  void ChooseDevice(int index);
  void ChooseSize(int index);
  void ChooseStandard(int index);
  void SetEnabled(bool ticked);                  // "Enable On / Off"
  void SetVideoInput(bool ticked);               // "Activate video output"; throws VideoRefusal
  void ShowVideoButton();                        // the toolbar's "Show Video"
  void MoveQualityBar(int which, int position);  // throws std::out_of_range for a bad which
  void SetAuto(bool ticked);
  void QualityDefault();
  struct OverlayOptions {
    bool keep_aspect = true, use_overlay = false, transparent = true;
    int font_size = 8;  // picker position
  };
  void SetOverlayOptions(const OverlayOptions& options);
  // The overlay width edit: cut to the video's width; the edit shows the result.
  void SetOverlayWidth(std::string_view text);
  // Throws VideoRefusal for a colour that is not "#rrggbb".
  void SetTextColour(std::string_view css);
  void SetBackgroundColour(std::string_view css);
  void SetAlign(std::string_view align);  // "Left", "Center" or "Right"
  void SaveSettings();                    // "Save": section "InputDevice"

  // ---- the video template box of the Template Manager ----
  // description: an entry of "Templates.ini". Throws VideoRefusal.
  void ChooseVideoTemplate(std::string_view description);
  // The edits' texts; a text that is not a whole number throws VideoRefusal.
  void UpdatePlacement(std::string_view height, std::string_view width);
  void SavePlacement(std::string_view height, std::string_view width);
  void CancelPlacement();

  // ---- snapshots ----
  void SnapShot();  // throws VideoRefusal while the video is not shown
  const std::string& snapshot() const { return snapshot_; }
  std::uint64_t snapshot_number() const { return snapshot_number_; }
  // Writes the snapshot into the picture library; returns its path.
  std::string SaveSnapshot();
  void CancelSnapshot();

  // ---- VideoOutput ----
  void ApplyVideoTemplate(const std::string& stored_template) override;
  bool VideoShown() const override { return shown_; }
  void SecondDisplayOff() override;

  bool active() const { return active_; }
  bool show_video_enabled() const { return show_video_enabled_; }
  const VideoPlacement& placement() const { return placement_; }
  const std::string& overlay_text() const { return overlay_text_; }
  int overlay_right() const { return overlay_right_; }
  const std::string& overlay_width_edit() const { return overlay_width_edit_; }
  // The whole state for the pages (GET /api/video); it carries the overlay
  // text, so it goes out only to console pages, never on the event stream.
  nlohmann::json ToJson() const;

 private:
  bool HasDevice() const { return !devices_.names.empty(); }
  int CurrentDevice() const;
  void RefreshQuality(bool from_defaults);
  void BuildOverlay();
  void Changed();

  ConsoleContext& ctx_;
  std::function<std::optional<int>()> monitor_count_;
  nlohmann::json published_;
  VideoDevices devices_;
  bool devices_reported_ = false;
  int device_ = 0;        // "Video Source" position (VideoDevice)
  int size_choice_ = 0;   // "Output Size" position
  int standard_ = 0;      // "Format" position

  bool enabled_ = false;  // "Enable On / Off"
  bool running_ = false;  // the device runs (the preview)
  std::string show_video_caption_ = "Show Video";
  bool input_ = false;    // "Activate video output"
  bool shown_ = false;    // VideoShown
  bool active_ = false;   // the window is on the output screen
  bool show_video_enabled_ = false;
  bool snap_enabled_ = false;

  VideoPlacement placement_;
  bool moves_window_ = false;  // the operator drags the window
  std::optional<std::pair<int, int>> dragged_;  // where the page last reported it
  std::string video_template_;  // the template last chosen in the box
  struct Box {
    bool enabled = false;
    bool editing = false;  // "Save", the edits and "Update"
    bool cancel = false;
    bool waiting = false;
    std::string height = "300", width = "400";
  } box_;

  struct Quality {
    bool enabled = false;
    double min = 0, max = 1, step = 1;
    int position = 1;
    std::optional<double> value;  // what the page is to set on the device
  };
  std::array<Quality, 4> quality_{};
  bool auto_quality_ = true;

  bool keep_aspect_ = true;
  bool use_overlay_ = false;
  bool transparent_ = true;
  int font_size_ = 8;
  std::string text_colour_ = "clWhite", background_colour_ = "clBlack";
  std::string align_ = "Left";
  std::string overlay_width_edit_ = "600";
  std::string overlay_text_;
  int overlay_right_ = 0;

  std::string preview_;
  std::uint64_t preview_number_ = 0;
  bool snapshot_wanted_ = false;
  std::string snapshot_;
  std::uint64_t snapshot_number_ = 0;
};

}  // namespace zeb
