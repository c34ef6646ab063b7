/*
 * Applies the option controls of System Setup. Each setter validates its input where needed, then
 * stores the value in the settings file or the Setup table, and only then updates the working
 * copy, so a failed write leaves memory as it was. The picture message switch is the exception and
 * changes memory alone. Monitor choices depend on the list filled or set beforehand.
 */
#include "console/consolelocks/setup_option_controls.h"

#include <filesystem>

#include "common/settings/settings.h"
#include "console/core/console_context.h"

namespace zeb {
namespace fs = std::filesystem;

void SetupOptionControls::FillMonitorLists() {
  // With an unreadable settings file the built-in default command is used and the file is not
  // consulted.
  const std::string command =
      ctx_.settings.file_unreadable ? std::string(setting::MonitorsCommand.fallback)
                                    : ReadSetting(ctx_.zebconf, setting::MonitorsCommand);
  monitors_ = ListMonitors(command);
}

// Positions count from 0: with two monitors 0 and 1 are found, while -1 and 2 give nullopt. The
// negative test must precede the cast to an unsigned index.
std::optional<Monitor> SetupOptionControls::MonitorAt(int position) const {
  if (!monitors_ || position < 0 || position >= static_cast<int>(monitors_->size())) return std::nullopt;
  return (*monitors_)[static_cast<std::size_t>(position)];
}

void SetupOptionControls::SetText(TextOption which, std::string_view value) {
  // The settings file holds one key per line, so a line break inside a value would spill into the
  // next line.
  if (value.find_first_of("\r\n") != std::string_view::npos) throw Refusal("The text must be on one line", 400);
  auto& setup = ctx_.settings.setup;
  if (which == TextOption::kMessageText) {
    WriteSetting(ctx_.zebconf, setting::MessageText, value);
    setup.MessageText = value;
  } else {
    WriteSetting(ctx_.zebconf, setting::SystemName, value);
    setup.SystemName = value;
  }
}

void SetupOptionControls::SetSwitch(SwitchOption which, bool on) {
  auto& setup = ctx_.settings.setup;
  switch (which) {
    case SwitchOption::kAutoSession:
      WriteSetting(ctx_.zebconf, setting::AutoSession, on);
      setup.AutoSession = on;
      return;
    case SwitchOption::kAutoVideo:
      WriteSetting(ctx_.zebconf, setting::AutoVideo, on);
      setup.AutoVideo = on;
      return;
    case SwitchOption::kAutoMSG:
      WriteSetting(ctx_.zebconf, setting::AutoMSG, on);
      setup.AutoMSG = on;
      return;
    case SwitchOption::kShowPicMsg:
      setup.ShowPicMsg = on;
      return;
  }
}

std::string_view SetupOptionControls::SetMonitor(MonitorOption which, int position) {
  // Tested first because MonitorAt gives nullopt both for an unknown list and for a bad position,
  // and the two get different messages.
  if (!monitors_) throw Refusal(std::string(kMonitorsUnknown), 400);
  // The message counts from 1: position 2 on a PC with two monitors reads "There is no monitor 3".
  if (!MonitorAt(position)) throw Refusal("There is no monitor " + std::to_string(position + 1), 400);
  auto& setup = ctx_.settings.setup;
  if (which == MonitorOption::kControlPanel) {
    WriteSetting(ctx_.zebconf, setting::ControlPanelMonitor, position);
    setup.ControlPanelMonitor = position;
  } else {
    WriteSetting(ctx_.zebconf, setting::OutPutMonitor, position);
    setup.OutPutMonitor = position;
  }
  return kRestartForMonitor;
}

void SetupOptionControls::SetEnableOutput(bool on) {
  WriteSetting(ctx_.zebconf, setting::EnableOutput, on);
  ctx_.settings.setup.EnableOutput = on;
  // The callback is optional, and calling an empty std::function would throw. It runs after the
  // write, so a failed write leaves the output screen alone.
  if (on_output_switched) on_output_switched(on);
  ctx_.notifier.Changed("window");  // pages ask before Exit while the output is on
}

void SetupOptionControls::SetXmlPath(const std::string& folder) {
  std::error_code error;
  // The error_code overload makes an unreachable path count as no folder instead of throwing a
  // filesystem error.
  if (folder.empty() || !fs::path(folder).is_absolute() || !fs::is_directory(folder, error))
    throw Refusal("The XML path must be an existing folder", 400);
  WriteSetting(ctx_.zebconf, setting::XMLPath, folder);
  ctx_.settings.setup.XMLPath = folder;
}

std::optional<std::string_view> SetupOptionControls::SetBluffEnabled(bool on) {
  // Switching off needs no path: a hand-edited file may hold the flag alone.
  if (on && ctx_.settings.setup.BluffTitlerPath.empty()) return std::nullopt;
  WriteSetting(ctx_.zebconf, setting::BluffEnabled, on);
  ctx_.settings.setup.BluffEnabled = on;
  return kRestartForBluff;
}

void SetupOptionControls::SetBluffTitlerPath(const std::string& file) {
  std::error_code error;
  if (file.empty() || !fs::path(file).is_absolute() || !fs::is_regular_file(file, error))
    throw Refusal("The BluffTitler EXE path must be an existing file", 400);
  WriteSetting(ctx_.zebconf, setting::BluffTitlerPath, file);
  ctx_.settings.setup.BluffTitlerPath = file;
}

void SetupOptionControls::SetSetupFlag(SetupFlag which, bool on) {
  auto& o = ctx_.options;
  const char* field = nullptr;
  bool* value = nullptr;
  // Each case sets both the column and the matching working value. A new flag needs its own case,
  // since both pointers are used after the switch.
  switch (which) {
    case SetupFlag::kManagerDBAccess: field = "ManagerDBAccess", value = &o.ManagerDBAccess; break;
    case SetupFlag::kManagerSlideShowAccess: field = "ManagerSlideShowAccess", value = &o.ManagerSlideShowAccess; break;
    case SetupFlag::kPopulateBlankMsg: field = "PopulateBlankMsg", value = &o.PopulateBlankMsg; break;
  }
  // The field name comes from the fixed list above, never from the request.
  ctx_.db.execute(std::string("UPDATE Setup SET ") + field + " = ? WHERE rowid = (SELECT MIN(rowid) FROM Setup)", on);
  *value = on;
  ctx_.notifier.Changed("locks");
}

}  // namespace zeb
