// The option controls of System Setup's "Setup and Options" tab that store
// a setting. A "zebconf.ini" key is written the moment its control changes,
// a Setup table flag is posted with it; either way the working value follows
// and the further effect happens at once:
//   MessageText, SystemName       the screen's texts at the next render
//   AutoSession, AutoVideo        the next start-up
//   ShowPicMsg                    the next picture received (in memory; the
//                                 close writes it)
//   AutoMSG                       the next incoming message (the page asks
//                                 its question before switching it on)
//   ControlPanelMonitor,
//   OutPutMonitor                 the next start-up (kRestartForMonitor)
//   EnableOutput                  the output screen goes dark or comes back
//   XMLPath                       the next render's XML file
//   BluffEnabled                  the next start-up (kRestartForBluff); only
//                                 with a BluffTitlerPath
//   BluffTitlerPath               the next start-up
//   ManagerDBAccess               the Manager panel's "User Database" tab
//   ManagerSlideShowAccess        the password the slideshow lock takes
//   PopulateBlankMsg              the next start-up
// The rotation's two pickers on the same tab belong to the moderation
// subsystem.
//
// REQUIRES: loop thread.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/program/refusal.h"
#include "console/core/monitors.h"

namespace zeb {

struct ConsoleContext;

inline constexpr std::string_view kRestartForMonitor =
    "You will need to restart ZEB Variro before this setting takes effect";
inline constexpr std::string_view kRestartForBluff = "You must restart ZEB to enable Bluff Titler";
inline constexpr std::string_view kBluffPathFirst = "Choose the BluffTitler EXE path first";
inline constexpr std::string_view kMonitorsUnknown = "This PC cannot tell its monitors";

enum class TextOption { kMessageText, kSystemName };
enum class SwitchOption { kAutoSession, kAutoVideo, kAutoMSG, kShowPicMsg };
enum class MonitorOption { kControlPanel, kOutput };
enum class SetupFlag { kManagerDBAccess, kManagerSlideShowAccess, kPopulateBlankMsg };

class SetupOptionControls {
 public:
  explicit SetupOptionControls(ConsoleContext& ctx) : ctx_(ctx) {}
  SetupOptionControls(const SetupOptionControls&) = delete;
  SetupOptionControls& operator=(const SetupOptionControls&) = delete;

  // "Enable ZEB main output" changed: the composition root shows (true) or
  // darkens the output screen.
  std::function<void(bool on)> on_output_switched;

  // Start-up: the monitor lists ("WEB" MonitorsCommand).
  void FillMonitorLists();
  void set_monitors(std::optional<std::vector<Monitor>> monitors) { monitors_ = std::move(monitors); }
  // nullopt: the machine cannot tell.
  const std::optional<std::vector<Monitor>>& monitors() const { return monitors_; }
  // The monitor a stored position selects; nullopt outside the list or
  // when the list is unknown.
  std::optional<Monitor> MonitorAt(int position) const;

  // Each throws FileError when the file cannot be written and Refusal (400)
  // for refused input; nothing is stored then.
  void SetText(TextOption which, std::string_view value);
  void SetSwitch(SwitchOption which, bool on);
  // Returns the restart message.
  std::string_view SetMonitor(MonitorOption which, int position);
  void SetEnableOutput(bool on);
  // An existing folder.
  void SetXmlPath(const std::string& folder);
  // Switching on without a BluffTitler path stores nothing (nullopt);
  // otherwise the restart message.
  std::optional<std::string_view> SetBluffEnabled(bool on);
  // An existing file.
  void SetBluffTitlerPath(const std::string& file);
  void SetSetupFlag(SetupFlag which, bool on);

 private:
  ConsoleContext& ctx_;
  std::optional<std::vector<Monitor>> monitors_;
};

}  // namespace zeb
