/*
 * Checks the registry of output screens by sending it reports under made-up ids, moving time by
 * hand with the loop's advance, and reading the results back through the JSON list, the size and
 * the show lead. Steps of time between reports decide which screen counts as newest, gone,
 * forgotten or first to be dropped, so they are part of each case. Stored settings are checked by
 * a second settings object on the same folder. The id check and the fit option are tested without
 * a registry.
 */
#include "console/output/screen_registry.h"

#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "common/files/file_io.h"
#include "console/output/output_driver.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

using testing::TestConsole;
using nlohmann::json;

class ScreenRegistryTest : public ::testing::Test {
 protected:
  // The two callbacks play the console's part: the address ending in v=2 is the page shown now and
  // has a name of its own, and every other address is an earlier page.
  ScreenRegistryTest()
      : settings_(console_.home().conf()),
        registry_(
            console_.loop(), console_.notifier(), settings_,
            [](const std::string& url) { return url == "/render/a/output.zeb?v=2" ? "a\\1 MSG.htm" : "An earlier page"; },
            [](const std::string& url) { return url == "/render/a/output.zeb?v=2"; }) {}
  ScreenShows Page(std::string url) { return {ScreenShows::Kind::kPage, std::move(url)}; }
  // The default page suits tests with one output page per address. Several screens at one address
  // need different pages, or each new id takes the place of the one before.
  static ScreenReporter Trusted(std::string address, std::string page = "/output") {
    return {std::move(address), std::move(page), true};
  }
  static ScreenReporter Guest(std::string address, std::string page = "/output") {
    return {std::move(address), std::move(page), false};
  }
  json Screens() { return registry_.ToJson()["screens"]; }

  TestConsole console_;
  ScreenSettings settings_;
  ScreenRegistry registry_;
};

TEST_F(ScreenRegistryTest, ListsEachScreenOnceWithWhatItShowsNewestFirst) {
  registry_.Report("screen-one", Trusted("192.168.1.20"), Page("/render/a/output.zeb?v=1"));
  console_.loop().advance(Millis(500));
  registry_.Report("screen-two", Trusted("192.168.1.21"), {ScreenShows::Kind::kSplash, {}});
  console_.loop().advance(Millis(500));
  registry_.Report("screen-one", Trusted("192.168.1.22"), Page("/render/a/output.zeb?v=2"));

  const json list = Screens();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["id"], "screen-one");
  EXPECT_EQ(list[0]["address"], "192.168.1.22");  // the latest report's
  EXPECT_EQ(list[0]["shows"], "a\\1 MSG.htm");
  EXPECT_EQ(list[0]["current"], true);
  EXPECT_EQ(list[1]["shows"], "The splash picture");
  EXPECT_EQ(list[1]["current"], false);
  EXPECT_EQ(registry_.ToJson()["connected"], 2);
  EXPECT_TRUE(console_.notifier().Saw("screens"));
}

TEST_F(ScreenRegistryTest, AScreenThatStopsReportingIsShownGoneThenForgotten) {
  registry_.Report("screen-one", Trusted("10.0.0.5"), Page("/render/a/output.zeb?v=2"));
  const std::int64_t seen = Screens()[0]["last_seen"];
  // 30001 ms of silence is one past the limit for connected but far from the hour, so the screen
  // stays listed. The second advance takes the same silence past kForgetAfter.
  console_.loop().advance(kConnectedFor + Millis(1));
  EXPECT_EQ(Screens()[0]["connected"], false);
  EXPECT_EQ(Screens()[0]["last_seen"], seen);
  console_.loop().advance(kForgetAfter);
  EXPECT_TRUE(Screens().empty());
}

TEST_F(ScreenRegistryTest, AFullListMakesRoomByDroppingTheLongestSilent) {
  // Reports 65 screens for 64 places, screen-100 to screen-164. Each has its own page, since a
  // shared address and page would keep a single entry; the 10 ms steps make screen-100 the longest
  // silent.
  for (std::size_t i = 0; i < kMaxScreens + 1; ++i) {
    registry_.Report("screen-" + std::to_string(100 + i), Trusted("10.0.0.1", "/output?screen=" + std::to_string(i)),
                     {});
    console_.loop().advance(Millis(10));
  }
  EXPECT_EQ(registry_.size(), kMaxScreens);
  for (const json& s : Screens()) EXPECT_NE(s["id"], "screen-100");
}

TEST_F(ScreenRegistryTest, MadeUpScreensWithoutASessionNeverPushOutTrustedOnes) {
  registry_.Report("screen-pc-output", Trusted("127.0.0.1"), {});
  registry_.Report("screen-bar-tv-01", Trusted("192.168.1.30"), {});
  console_.loop().advance(Millis(10));
  // One device, one page: a new id takes the old one's place.
  for (int i = 0; i < 64; ++i) registry_.Report("fake-screen-" + std::to_string(i), Guest("10.6.6.6"), {});
  EXPECT_EQ(registry_.size(), 3u);
  EXPECT_EQ(Screens()[0]["id"], "fake-screen-63");
  // Many pages or devices: at most kMaxUntrustedScreens, the trusted ones stay.
  for (int i = 0; i < 64; ++i) {
    // The 64 pages differ, so no report replaces another at the same address and page, and the
    // limit for untrusted screens must hold the list at 2 + 16 = 18.
    registry_.Report("fake-page-" + std::to_string(i), Guest("10.6.6." + std::to_string(i % 4), "/x" + std::to_string(i)),
                     {});
    console_.loop().advance(Millis(10));
  }
  EXPECT_EQ(registry_.size(), 2 + kMaxUntrustedScreens);
  std::set<std::string> ids;
  for (const json& screen : Screens()) ids.insert(screen["id"]);
  EXPECT_TRUE(ids.contains("screen-pc-output"));
  EXPECT_TRUE(ids.contains("screen-bar-tv-01"));
  EXPECT_TRUE(ids.contains("fake-page-63")) << "the newest untrusted ones are kept";
  EXPECT_FALSE(ids.contains("fake-page-0"));

  // A trusted screen on a full list pushes out an untrusted one first.
  for (std::size_t i = 0; registry_.size() < kMaxScreens; ++i)
    registry_.Report("screen-trusted-" + std::to_string(i), Trusted("192.168.2." + std::to_string(i)), {});
  // The list now holds 48 trusted and 16 untrusted screens. The PC's own is among the longest
  // silent, so it stays only because untrusted ones go first.
  registry_.Report("screen-one-more", Trusted("192.168.3.1"), {});
  EXPECT_EQ(registry_.size(), kMaxScreens);
  ids.clear();
  for (const json& screen : Screens()) ids.insert(screen["id"]);
  EXPECT_TRUE(ids.contains("screen-one-more"));
  EXPECT_TRUE(ids.contains("screen-pc-output"));
}

TEST_F(ScreenRegistryTest, NamesAreKeptInTheDataHome) {
  registry_.Report("screen-bar", Trusted("10.0.0.7"), {});
  registry_.Rename("screen-bar", "  Bar TV  ");
  EXPECT_EQ(Screens()[0]["name"], "Bar TV");

  // A second object on the same folder knows only what it loads, which shows that Rename wrote the
  // file and did not just change memory.
  ScreenSettings reread(console_.home().conf());
  reread.Load();
  EXPECT_EQ(reread.NameOf("screen-bar"), "Bar TV");

  EXPECT_THROW(registry_.Rename("screen-bar", std::string(kMaxScreenName + 1, 'x')), std::invalid_argument);
  EXPECT_THROW(registry_.Rename("screen-bar", "two\tparts"), std::invalid_argument);
  EXPECT_THROW(registry_.Rename("screen-elsewhere", "Door"), std::out_of_range);
  EXPECT_EQ(Screens()[0]["name"], "Bar TV");

  registry_.Rename("screen-bar", "");
  reread.Load();
  EXPECT_EQ(reread.NameOf("screen-bar"), "");
}

// The accepted ids have 8, 20 and 32 characters. "key=value" and "[section]" are long enough but
// hold characters with a meaning in the ini file, where the id is a key.
TEST(ScreenIdTest, OnlyIdsAPageMakes) {
  for (const char* id : {"abcdefgh", "0123456789abcdef-_XY", "a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6"}) EXPECT_TRUE(IsScreenId(id)) << id;
  for (const char* id : {"", "short", "has space1", "key=value", "[section]", "ünicode-id"}) EXPECT_FALSE(IsScreenId(id)) << id;
  EXPECT_FALSE(IsScreenId(std::string(65, 'a')));
}

TEST(ScreenSettingsTest, FitTemplateIsOffWithoutTheFileAndKeptWhenSet) {
  TestConsole console;
  ScreenSettings settings(console.home().conf());
  settings.Load();
  EXPECT_FALSE(settings.fit_template());
  settings.SetFitTemplate(true);
  ScreenSettings reread(console.home().conf());
  reread.Load();
  EXPECT_TRUE(reread.fit_template());
  EXPECT_EQ(ReadFileIfExists(console.home().conf() / "screens.ini"), "[Options]\r\nFitTemplate=1\r\n");
}

TEST_F(ScreenRegistryTest, TheShowLeadIsWhatTheSlowestConnectedScreenNeeds) {
  const Millis ms2{2}, ms10{10}, ms60{60};
  // The lead is the larger of 4 round trips and one round trip plus 2 slowest loads, for the
  // slowest screen, kept within the limits. {2, 10} gives max(8, 22) = 22, raised to 100; the 60
  // ms trip gives 240; {2, 300} gives 602; the 900 ms trip asks for 3600 and gets the ceiling.
  const struct {
    std::vector<ScreenTimes> screens;
    Millis lead;
  } cases[] = {
      {{}, kShortestShowLead},  // nobody waits
      {{{ms2, ms10}}, kShortestShowLead},
      {{{ms2, {}}, {ms60, ms10}, {ms10, {}}}, ms60 * kShowLeadTrips},  // a few round trips
      {{{ms2, Millis(300)}, {ms10, ms10}}, ms2 + kShowLeadLoads * Millis(300)},  // a slow page load
      {{{Millis(900), {}}}, kShowAhead},
      {{{ms2, {}}, {{}, {}}}, kShowAhead},  // one not measured yet
  };
  for (const auto& c : cases) {
    ScreenRegistry registry(console_.loop(), console_.notifier(), settings_, [](const std::string&) { return ""; },
                            [](const std::string&) { return false; });
    for (std::size_t i = 0; i < c.screens.size(); ++i)
      registry.Report("screen-" + std::to_string(i) + "-test", Trusted("10.0.0.5", "/output?screen=" + std::to_string(i)),
                      Page("/a"), c.screens[i]);
    EXPECT_EQ(registry.ShowLead(kShowAhead), c.lead) << c.screens.size() << " screens";
  }
  // A later report without times keeps the last; a screen that has gone no longer counts.
  registry_.Report("slow-screen", Trusted("10.0.0.6"), Page("/a"), {Millis(200), ms10});
  registry_.Report("slow-screen", Trusted("10.0.0.6"), Page("/a"));
  EXPECT_EQ(registry_.ShowLead(kShowAhead), Millis(800));
  EXPECT_EQ(Screens()[0]["round_trip"], 200);
  EXPECT_EQ(Screens()[0]["page_load"], 10);
  console_.loop().advance(kConnectedFor + Millis(1));
  // Only this screen is connected now, so the 800 ms of the silent one no longer count: 4 * 1 ms
  // is raised to the shortest lead.
  registry_.Report("quick-screen", Trusted("10.0.0.7"), Page("/a"), {Millis(1), {}});
  EXPECT_EQ(registry_.ShowLead(kShowAhead), kShortestShowLead);
}

TEST_F(ScreenRegistryTest, TheSlowestRecentPageLoadCountsUntilItIsOld) {
  const Millis trip{2}, slow{150}, quick{10};
  registry_.Report("loading-screen", Trusted("10.0.0.8"), Page("/a"), {trip, slow});
  registry_.Report("loading-screen", Trusted("10.0.0.8"), Page("/b"), {trip, quick});
  EXPECT_EQ(registry_.ShowLead(kShowAhead), trip + kShowLeadLoads * slow);
  EXPECT_EQ(Screens()[0]["page_load"], quick.count());  // the list shows the last

  // Still reporting every kReportEvery, the screen's slow load is forgotten
  // once it is kSlowLoadMemory old.
  for (Millis waited{0}; waited <= kSlowLoadMemory; waited += kReportEvery) {
    // 31 rounds of 10 s put the last report 310 s after the slow load, past the 300 s memory,
    // while each gap stays under the 30 s that would disconnect the screen.
    console_.loop().advance(kReportEvery);
    registry_.Report("loading-screen", Trusted("10.0.0.8"), Page("/b"), {trip, quick});
  }
  EXPECT_EQ(registry_.ShowLead(kShowAhead), kShortestShowLead);
}

}  // namespace
}  // namespace zeb
