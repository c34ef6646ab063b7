// The output screens that have reported in: every /output page sends its
// own id (kept in its browser), what it shows, at each new page and every
// kReportEvery; the console lists them with the address the report came
// from, the time it was last seen and the name the operator gave it
// (ScreenSettings). A screen is connected while its reports keep coming.
// The reports come from pages that need no login, so the list is bounded
// and an id must look like one the page makes: one entry per address and
// output page (a new id there takes the old one's place), at most
// kMaxUntrustedScreens from reporters that are neither the PC nor hold a
// logged-in session, and those never push out a trusted screen.
//
// REQUIRES: loop thread.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/loop/event_loop.h"
#include "console/core/change_notifier.h"
#include "console/core/screen_id.h"
#include "console/output/screen_settings.h"

namespace zeb {

inline constexpr Millis kReportEvery{10000};
// Three missed reports and a screen counts as gone.
inline constexpr Millis kConnectedFor{3 * kReportEvery};
// A screen not heard from for this long leaves the list.
inline constexpr Millis kForgetAfter{std::chrono::hours(1)};
inline constexpr std::size_t kMaxScreens = 64;
// The lead of a new page over its switch: never shorter than this, and
// never longer than kShowAhead (output_driver.h), the lead for screens not
// measured yet.
inline constexpr Millis kShortestShowLead{100};
// A screen needs about this many of its round trips to have a new page
// loaded: the notice, the page, its style sheet and pictures.
inline constexpr int kShowLeadTrips = 4;
// A screen's page loads vary (a template's first load fetches its style
// sheet and pictures, a busy machine loads slowly): the lead allows this
// many times the slowest load the screen reported within kSlowLoadMemory.
inline constexpr int kShowLeadLoads = 2;
inline constexpr Millis kSlowLoadMemory{std::chrono::minutes(5)};
// A reported time above this is taken as this.
inline constexpr Millis kLongestScreenTime{60000};
inline constexpr std::size_t kMaxUntrustedScreens = 16;

// What a screen says it shows.
struct ScreenShows {
  enum class Kind { kPage, kSplash, kStart, kDark } kind = Kind::kDark;
  std::string url;  // kPage: the page's address
};

// What a screen last measured; unset before its first measure.
struct ScreenTimes {
  std::optional<Millis> round_trip;  // to the console and back
  std::optional<Millis> page_load;   // a new page's load, out of sight
};

// Where a report came from.
struct ScreenReporter {
  std::string address;
  std::string page;      // the output page's own address ("/output?screen=2"), as its browser says
  bool trusted = false;  // the PC itself, or a logged-in session
};

class ScreenRegistry {
 public:
  // describe: the operator's words for a page the screen shows (by address);
  // is_current: whether that address is the page the console shows now.
  ScreenRegistry(EventLoop& loop, ChangeNotifier& notifier, ScreenSettings& settings,
                 std::function<std::string(const std::string& url)> describe,
                 std::function<bool(const std::string& url)> is_current);
  ScreenRegistry(const ScreenRegistry&) = delete;
  ScreenRegistry& operator=(const ScreenRegistry&) = delete;

  // A screen reported in, with what it measured (a time it does not send
  // keeps its last). REQUIRES: IsScreenId(id). Tells pages (topic
  // "screens") when the list changed.
  void Report(const std::string& id, const ScreenReporter& from, const ScreenShows& shows,
              const ScreenTimes& times = {});

  // How long before the screens switch to a new page the console publishes
  // it, so that every connected screen has it loaded by then: for the
  // slowest one, kShowLeadTrips of its round trip, or its round trip and
  // kShowLeadLoads of its slowest recent page load when that is longer;
  // within kShortestShowLead and ceiling. A connected screen that has not
  // measured its round trip gets ceiling.
  Millis ShowLead(Millis ceiling) const;

  // Names a screen the list holds (an empty name removes it). Throws
  // std::out_of_range for an unknown screen, std::invalid_argument for a
  // refused name and FileError when "screens.ini" cannot be written.
  void Rename(const std::string& id, const std::string& name);

  // {"screens": [{"id", "name", "address", "last_seen" (ms since the epoch),
  //  "connected", "shows", "current", "round_trip", "page_load" (ms or null)}], "connected": n},
  //  most recently seen first.
  nlohmann::json ToJson() const;
  std::size_t size() const { return screens_.size(); }

 private:
  struct Screen {
    std::string id;
    std::string address;
    std::string page;
    bool trusted = false;
    ScreenShows shows;
    SteadyTime seen;
    WallTime seen_wall;
    ScreenTimes times;
    // The slowest page load reported within kSlowLoadMemory (about: a
    // slower one, or any once it has passed, takes its place).
    std::optional<Millis> slowest_load;
    SteadyTime slowest_load_at;
  };
  void Forget();
  // Makes room for a new screen from a reporter; false when there is none.
  bool MakeRoom(bool trusted);
  std::string Describe(const ScreenShows& shows) const;

  EventLoop& loop_;
  ChangeNotifier& notifier_;
  ScreenSettings& settings_;
  std::function<std::string(const std::string&)> describe_;
  std::function<bool(const std::string&)> is_current_;
  std::vector<Screen> screens_;
};

}  // namespace zeb
