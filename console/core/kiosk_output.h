// The output screen in a kiosk browser: when the installer has configured a
// command ("WEB" KioskCommand), start-up runs it with the output page's
// address so the screen comes up on the output monitor, and close ends it.
// The command is split at blanks and run without a shell; in each argument
//   {url}                        the output page's address (added at the end
//                                when no argument names it)
//   {x} {y} {width} {height}     the output monitor's place and size
//   {home}                       the data home
//   {page}                       "output" or "console", the page it opens
// are filled in. When the output monitor is not known (the machine cannot
// tell, or the chosen one is not connected) an argument naming the monitor
// is left out, so the browser opens where it likes instead of at a made-up
// place. The value "default" stands for kDefaultKioskCommand.
//
// The same command opens the console page on the console monitor ("Control
// Panel Monitor") when it places its window ("default", or an argument with
// {x} or {y}), its placeholders naming the console window's place there
// (ConsoleWindowPlace); "default" then stands for kDefaultConsoleCommand,
// an application window in a profile of its own (a second chromium on the
// output's profile would only hand its page to the first one; a command of
// one's own can tell the two apart by {page}).
//
// REQUIRES: loop thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/core/monitors.h"

namespace zeb {

inline constexpr std::string_view kDefaultKioskKeyword = "default";

// Debian's chromium full screen on the output monitor, with a profile of
// its own in the data home (so it never meets the operator's browser and
// starts without first-run pages or crash bubbles), sound without a click
// (Flash movies and videos of the templates), and none of its background
// network traffic. Chromium refuses to run as root with its sandbox on:
// "--no-sandbox" is added only then.
inline constexpr std::string_view kDefaultKioskCommand =
    "chromium --user-data-dir={home}/Data/kiosk-browser --kiosk --window-position={x},{y}"
    " --window-size={width},{height} --autoplay-policy=no-user-gesture-required"
    " --disable-background-networking --disable-component-update --disable-sync --no-first-run"
    " --no-default-browser-check --noerrdialogs --disable-session-crashed-bubble --disable-infobars"
    " --password-store=basic {url}";

// Chromium as an application window (no tabs, no address bar) on the
// console monitor.
inline constexpr std::string_view kDefaultConsoleCommand =
    "chromium --user-data-dir={home}/Data/console-browser --app={url} --window-position={x},{y}"
    " --window-size={width},{height} --disable-background-networking --disable-component-update"
    " --disable-sync --no-first-run --no-default-browser-check --noerrdialogs"
    " --disable-session-crashed-bubble --disable-infobars --password-store=basic";

// The console window's size at start-up.
inline constexpr int kConsoleWindowWidth = 1018;
inline constexpr int kConsoleWindowHeight = 706;

// Where the kiosk goes.
struct KioskPlace {
  std::optional<Monitor> monitor;  // nullopt: not known
  std::filesystem::path home;
  bool as_root = false;  // the console runs as root
  std::string page = "output";  // {page}
};

// True when the command puts its window where the placeholders say: the
// console page is opened with it only then.
bool KioskCommandPlacesWindow(const std::string& command_line);

// The console window on monitor: 1018 by 706 (no more than the monitor),
// centred across, and half the monitor's height less half its own and 15
// from the monitor's top.
Monitor ConsoleWindowPlace(const Monitor& monitor);

// The command's arguments with the placeholders filled in; "default" is
// shipped_command.
std::vector<std::string> KioskArguments(const std::string& command_line, const std::string& url,
                                        const KioskPlace& place = {},
                                        std::string_view shipped_command = kDefaultKioskCommand);

class KioskOutput {
 public:
  // shipped_command: what "default" stands for.
  explicit KioskOutput(std::string_view shipped_command = kDefaultKioskCommand) : shipped_(shipped_command) {}
  ~KioskOutput() { Close(); }
  KioskOutput(const KioskOutput&) = delete;
  KioskOutput& operator=(const KioskOutput&) = delete;

  // Starts the browser unless the command is empty or one is running.
  // Throws std::runtime_error when it cannot be started.
  void Show(const std::string& command_line, const std::string& url, const KioskPlace& place = {});
  // Ends the browser (and what it started) when one is running.
  void Close();
  bool running() const { return pid_ > 0; }
  int pid() const { return pid_; }

 private:
  std::string_view shipped_;
  int pid_ = -1;
};

}  // namespace zeb
