/*
 * Keeps the list of output screens from the reports they send, and derives from it how far ahead a
 * page should be announced. Report creates or refreshes an entry, after dropping long-silent ones
 * and making room if needed; ShowLead and ToJson only read. Ages are measured with the loop's
 * steady clock, so a change of the PC's time does not disconnect a screen. Names live in the
 * settings, not in the entries.
 */
#include "console/output/screen_registry.h"

#include <algorithm>
#include <stdexcept>

namespace zeb {
namespace {

std::int64_t EpochMillis(WallTime time) {
  return std::chrono::duration_cast<Millis>(time.time_since_epoch()).count();
}

}  // namespace

ScreenRegistry::ScreenRegistry(EventLoop& loop, ChangeNotifier& notifier, ScreenSettings& settings,
                               std::function<std::string(const std::string&)> describe,
                               std::function<bool(const std::string&)> is_current)
    : loop_(loop),
      notifier_(notifier),
      settings_(settings),
      describe_(std::move(describe)),
      is_current_(std::move(is_current)) {}

namespace {
// Null tells the reader that the screen has not reported this time yet, which differs from 0.
nlohmann::json MillisOrNull(std::optional<Millis> time) { return time ? nlohmann::json(time->count()) : nlohmann::json(); }
}  // namespace

void ScreenRegistry::Forget() {
  const SteadyTime now = loop_.steady_now();
  std::erase_if(screens_, [&](const Screen& s) { return now - s.seen > kForgetAfter; });
}

// Answers whether a new entry may be added, removing at most one to make that so. When the list is
// full, untrusted screens go first; a trusted one gives way only to a trusted reporter.
bool ScreenRegistry::MakeRoom(bool trusted) {
  // Removes the entry with the oldest report among those that keep does not protect; false when
  // all are protected. Erasing can invalidate iterators into the list.
  const auto longest_silent = [this](auto keep) {
    auto oldest = screens_.end();
    for (auto it = screens_.begin(); it != screens_.end(); ++it)
      if (!keep(*it) && (oldest == screens_.end() || it->seen < oldest->seen)) oldest = it;
    if (oldest == screens_.end()) return false;
    screens_.erase(oldest);
    return true;
  };
  const auto untrusted = static_cast<std::size_t>(
      std::count_if(screens_.begin(), screens_.end(), [](const Screen& s) { return !s.trusted; }));
  // An untrusted reporter only ever takes the place of another untrusted one.
  if (!trusted && untrusted >= kMaxUntrustedScreens)
    return longest_silent([](const Screen& s) { return s.trusted; });
  if (screens_.size() < kMaxScreens) return true;
  if (untrusted > 0) return longest_silent([](const Screen& s) { return s.trusted; });
  return trusted && longest_silent([](const Screen&) { return false; });
}

void ScreenRegistry::Report(const std::string& id, const ScreenReporter& from, const ScreenShows& shows,
                            const ScreenTimes& times) {
  Forget();
  auto it = std::find_if(screens_.begin(), screens_.end(), [&](const Screen& s) { return s.id == id; });
  if (it == screens_.end()) {
    // The same page on the same device under a new id (its storage was
    // cleared, or someone makes ids up): one entry still.
    it = std::find_if(screens_.begin(), screens_.end(), [&](const Screen& s) {
      // An untrusted report cannot take over a trusted screen's entry by sharing its address and
      // page; it needs a place of its own.
      return s.address == from.address && s.page == from.page && (from.trusted || !s.trusted);
    });
    if (it != screens_.end()) {
      it->id = id;
    } else {
      // With no room the report is dropped: nothing is stored and no change is announced.
      if (!MakeRoom(from.trusted)) return;
      screens_.push_back(Screen{.id = id});
      it = screens_.end() - 1;
    }
  }
  it->address = from.address;
  it->page = from.page;
  it->trusted = from.trusted;
  it->shows = shows;
  it->seen = loop_.steady_now();
  it->seen_wall = loop_.wall_now();
  auto keep = [](std::optional<Millis>& kept, std::optional<Millis> reported) {
    // A report without a time keeps the last known one. The numbers come from the screen, so they
    // are limited to a sensible range before ShowLead calculates with them.
    if (reported) kept = std::clamp(*reported, Millis{0}, kLongestScreenTime);
  };
  keep(it->times.round_trip, times.round_trip);
  keep(it->times.page_load, times.page_load);
  const SteadyTime now = loop_.steady_now();
  // Remembers the slowest recent load: after 800 ms, a load of 300 ms changes nothing until the
  // 800 is older than kSlowLoadMemory. An equal load renews its age. The kept page_load is
  // compared, so a report without one counts the last load again.
  if (it->times.page_load &&
      (!it->slowest_load || *it->times.page_load >= *it->slowest_load || now - it->slowest_load_at > kSlowLoadMemory)) {
    it->slowest_load = it->times.page_load;
    it->slowest_load_at = now;
  }
  notifier_.Changed("screens");
}

// The lead must suit the slowest connected screen. Each needs the larger of two values: with a
// round trip of 100 ms and a slowest load of 400 ms, 100 * kShowLeadTrips or 100 + kShowLeadLoads
// * 400.
Millis ScreenRegistry::ShowLead(Millis ceiling) const {
  const SteadyTime now = loop_.steady_now();
  Millis needed{0};
  for (const Screen& s : screens_) {
    if (now - s.seen > kConnectedFor) continue;
    // A connected screen with no measured round trip could need any lead, so the longest allowed
    // is used.
    if (!s.times.round_trip) return ceiling;
    const Millis trip = *s.times.round_trip;
    needed = std::max({needed, trip * kShowLeadTrips, trip + kShowLeadLoads * s.slowest_load.value_or(Millis{0})});
  }
  // std::clamp requires that the lower bound is not above the upper one; std::min ensures it for a
  // ceiling below kShortestShowLead. With no connected screen the result is that lower bound.
  return std::clamp(needed, std::min(kShortestShowLead, ceiling), ceiling);
}

void ScreenRegistry::Rename(const std::string& id, const std::string& name) {
  const bool known = std::any_of(screens_.begin(), screens_.end(), [&](const Screen& s) { return s.id == id; });
  if (!known) throw std::out_of_range("This screen is not connected");
  settings_.SetName(id, name);
  notifier_.Changed("screens");
}

std::string ScreenRegistry::Describe(const ScreenShows& shows) const {
  switch (shows.kind) {
    case ScreenShows::Kind::kPage:
      return describe_(shows.url);
    case ScreenShows::Kind::kSplash:
      return "The splash picture";
    case ScreenShows::Kind::kStart:
      return "The start page";
    case ScreenShows::Kind::kDark:
      break;
  }
  return "Nothing (dark)";
}

nlohmann::json ScreenRegistry::ToJson() const {
  const SteadyTime now = loop_.steady_now();
  std::vector<const Screen*> order;
  // This method is const and cannot call Forget, so it leaves out expired entries by the same
  // limit.
  for (const Screen& s : screens_)
    if (now - s.seen <= kForgetAfter) order.push_back(&s);
  std::sort(order.begin(), order.end(), [](const Screen* a, const Screen* b) { return a->seen > b->seen; });
  nlohmann::json list = nlohmann::json::array();
  int connected = 0;
  for (const Screen* s : order) {
    // A screen silent for longer than kConnectedFor stays listed, marked as not connected, until
    // kForgetAfter has passed.
    const bool live = now - s->seen <= kConnectedFor;
    connected += live;
    list.push_back({{"id", s->id},
                    {"name", settings_.NameOf(s->id)},
                    {"address", s->address},
                    {"last_seen", EpochMillis(s->seen_wall)},
                    {"connected", live},
                    {"shows", Describe(s->shows)},
                    {"current", s->shows.kind == ScreenShows::Kind::kPage && is_current_(s->shows.url)},
                    {"round_trip", MillisOrNull(s->times.round_trip)},
                    {"page_load", MillisOrNull(s->times.page_load)}});
  }
  return {{"screens", list}, {"connected", connected}};
}

}  // namespace zeb
