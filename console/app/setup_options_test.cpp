// The option controls of System Setup with the real subsystems that take
// their further effect, wired as the program wires them.
#include <gtest/gtest.h>

#include <functional>

#include "common/db/testing/temp_folder.h"
#include "common/files/file_io.h"
#include "console/app/option_wiring.h"
#include "console/consolelocks/console_locks.h"
#include "console/consolelocks/password_hash.h"
#include "console/consolelocks/setup_option_controls.h"
#include "console/moderation/moderation.h"
#include "console/output/output.h"
#include "console/testing/test_console.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::PutFile;

// Holds one real console with moderation, output, locks and the option controls joined by
// WireSetupOptions, so a test can change a control and look both at what was stored and at the
// subsystem that should react. Each TEST_F gets a fresh fixture, but within one test the state
// builds up from step to step.
class SetupOptionsTest : public ::testing::Test {
 protected:
  // The passwords go straight into the database, so the options in memory have to be loaded again
  // afterwards. The subsystems are installed before the wiring, and the monitor list comes last
  // because SetMonitor checks its index against it.
  SetupOptionsTest()
      : console_([](const DataHome& home) {
          PutFile(home.templates() / "xml.zeb", "<zeb><#systemname></zeb>");
          // The bar between the two tags lets a test look for "|Club Nova" and so tell the system
          // name in its own place from the same words in the message text.
          PutFile(home.templates() / "800x600" / "Blue Whirl" / "6 MSG.htm", "<p><#sendmsg>|<#systemname></p>");
        }),
        moderation_(console_.ctx()),
        output_(console_.ctx()),
        locks_(console_.ctx()),
        controls_(console_.ctx()) {
    // Two different passwords, so that the slideshow lock case can tell which of them opens the
    // prompt.
    console_.db().execute("UPDATE Setup SET ManagersPassword = ?, SystemPassword = ?", HashPassword("mgr"),
                          HashPassword("sys"));
    console_.options() = LoadSetupOptions(console_.db());
    moderation_.Install();
    output_.Install();
    // The last argument takes the place of starting the kiosk: it only counts, and the table below
    // expects a count of 1 after the output goes off and then on.
    WireSetupOptions(controls_, hooks_, console_.ctx(), output_, [this] { ++kiosk_starts_; });
    // Two monitors make 0 and 1 the valid indexes; 2 and -1 are the nearest values outside.
    controls_.set_monitors(std::vector<Monitor>{{"DP-1", 0, 0, 1920, 1080}, {"HDMI-1", 1920, 0, 1280, 1024}});
  }

  // Reads through zebconf and not from the settings in memory, so a value that was changed but not
  // yet written comes back as nullopt, which the cases turn into "-".
  std::optional<std::string> Stored(std::string_view key) {
    return console_.ctx().zebconf.read("SETUP", key);
  }
  // The field name is joined into the SQL, so pass only column names written in the test. The
  // result is dereferenced unchecked: Setup must hold a row.
  bool SetupField(const std::string& field) {
    return console_.db().query_one("SELECT " + field + " AS v FROM Setup")->operator[]("v").as_bool();
  }
  // The rendered page lands beside its template. Without a page this gives an empty string, so a
  // search in it fails as an ordinary expectation.
  std::string Screen() {
    return ReadFileIfExists(console_.home().templates() / "800x600" / "Blue Whirl" / "output.zeb").value_or("");
  }

  // Declaration order matters: the subsystems and controls are built from console_.ctx(), so
  // console_ must be constructed first and destroyed last.
  testing::TestConsole console_;
  LifecycleHooks hooks_;
  Moderation moderation_;
  Output output_;
  ConsoleLocks locks_;
  SetupOptionControls controls_;
  int kiosk_starts_ = 0;
};

// The rows share one console and run in order, and some need an earlier one: BluffTitler is
// enabled after its path is set, and output goes off before it goes on. Stored value and effect
// may differ in form: interval 3 is stored as "3" and gives 15000 ms, and display count 2 is
// stored as "2" and gives a DisplayCount of 3.
TEST_F(SetupOptionsTest, EachControlStoresItsSettingAndTakesEffectAtOnce) {
  testing::TempFolder xml_folder;
  const std::string xml_path = xml_folder.path().string();
  // The lambdas capture by reference, which holds because the table, the temporary folder and the
  // path all live until the end of this test.
  const struct {
    const char* control;
    std::function<void()> change;
    std::function<std::string()> stored;  // where the control's value went
    std::string expected;
    // An empty lambda marks a row with no immediate effect to check, such as the monitor numbers,
    // whose change answers with the restart notice.
    std::function<void()> check_effect;
  } cases[] = {
      {"Message text", [&] { controls_.SetText(TextOption::kMessageText, "Text us at"); },
       [&] { return Stored("MessageText").value_or("-"); }, "Text us at",
       [&] {
         // Renders by hand, so the check does not depend on when the next output tick comes.
         output_.driver.UpdateHTML();
         EXPECT_NE(Screen().find("Text us at"), std::string::npos) << Screen();
       }},
      {"System Name", [&] { controls_.SetText(TextOption::kSystemName, "Club Nova"); },
       [&] { return Stored("SystemName").value_or("-"); }, "Club Nova",
       [&] {
         output_.driver.UpdateHTML();
         EXPECT_NE(Screen().find("|Club Nova"), std::string::npos) << Screen();
       }},
      {"Enable auto session name", [&] { controls_.SetSwitch(SwitchOption::kAutoSession, true); },
       [&] { return Stored("AutoSession").value_or("-"); }, "1",
       [&] { EXPECT_TRUE(console_.settings().setup.AutoSession); }},
      {"Enable auto video on start-up", [&] { controls_.SetSwitch(SwitchOption::kAutoVideo, true); },
       [&] { return Stored("AutoVideo").value_or("-"); }, "1",
       [&] { EXPECT_TRUE(console_.settings().setup.AutoVideo); }},
      {"Enable auto message authorisation", [&] { controls_.SetSwitch(SwitchOption::kAutoMSG, true); },
       [&] { return Stored("AutoMSG").value_or("-"); }, "1",
       [&] { EXPECT_TRUE(console_.settings().setup.AutoMSG); }},
      {"Show notification for pictures messages", [&] { controls_.SetSwitch(SwitchOption::kShowPicMsg, false); },
       // In memory at once; the close writes it.
       [&] { return Stored("ShowPicMsg").value_or("-"); }, "-",
       [&] { EXPECT_FALSE(console_.settings().setup.ShowPicMsg); }},
      {"Message Display Interval", [&] { moderation_.rotation.SetMessageInterval(3); },
       [&] { return Stored("MSGInterval").value_or("-"); }, "3",
       [&] { EXPECT_EQ(moderation_.rotation.msg_interval().interval(), Millis(15000)); }},
      {"Number of Displayed Messages", [&] { moderation_.rotation.SetDisplayCount(2); },
       [&] { return Stored("NumberDisplayedMSG").value_or("-"); }, "2",
       [&] { EXPECT_EQ(console_.ctx().DisplayCount, 3); }},
      {"Control Panel Monitor Number",
       [&] { EXPECT_EQ(controls_.SetMonitor(MonitorOption::kControlPanel, 1), kRestartForMonitor); },
       [&] { return Stored("ControlPanelMonitor").value_or("-"); }, "1", [] {}},
      {"Output Monitor Number",
       [&] { EXPECT_EQ(controls_.SetMonitor(MonitorOption::kOutput, 0), kRestartForMonitor); },
       [&] { return Stored("OutPutMonitor").value_or("-"); }, "0", [] {}},
      {"Enable ZEB main output (off)", [&] { controls_.SetEnableOutput(false); },
       [&] { return Stored("EnableOutput").value_or("-"); }, "0",
       [&] { EXPECT_FALSE(output_.driver.page_state().output_on); }},
      {"Enable ZEB main output (on)",
       [&] { controls_.SetEnableOutput(true); },
       [&] { return Stored("EnableOutput").value_or("-"); }, "1",
       [&] {
         EXPECT_TRUE(output_.driver.page_state().output_on);
         // The counter runs across the whole table, so 1 also shows that no earlier row, switching
         // the output off included, started the kiosk.
         EXPECT_EQ(kiosk_starts_, 1);
         EXPECT_TRUE(moderation_.rotation.UpDateHTMLNow());
         EXPECT_FALSE(Screen().empty());  // rendered at once
       }},
      {"XML path", [&] { controls_.SetXmlPath(xml_path); },
       [&] { return Stored("XMLPath").value_or("-"); }, xml_path,
       [&] {
         // The XML file is written as part of a render, so one is needed before zeb.xml can be
         // looked for in the new folder.
         output_.driver.UpdateHTML();
         EXPECT_TRUE(fs::is_regular_file(xml_folder.path() / "zeb.xml"));
       }},
      {"BluffTitler EXE path", [&] { controls_.SetBluffTitlerPath(console_.ctx().zebconf.path().string()); },
       [&] { return Stored("BluffTitlerPath").value_or("-"); }, console_.ctx().zebconf.path().string(), [] {}},
      {"Enable BluffTitler", [&] { EXPECT_EQ(controls_.SetBluffEnabled(true), kRestartForBluff); },
       [&] { return Stored("BluffEnabled").value_or("-"); }, "1",
       [&] { EXPECT_TRUE(console_.settings().setup.BluffEnabled); }},
      {"Enable Manager Acess to Database", [&] { controls_.SetSetupFlag(SetupFlag::kManagerDBAccess, true); },
       [&] { return std::to_string(SetupField("ManagerDBAccess")); }, "1",
       [&] {
         EXPECT_TRUE(console_.options().ManagerDBAccess);
         EXPECT_TRUE(console_.notifier().Saw("locks"));  // the Manager panel shows its tab
       }},
      {"Enable Manager Acess to SlideShow",
       [&] { controls_.SetSetupFlag(SetupFlag::kManagerSlideShowAccess, true); },
       [&] { return std::to_string(SetupField("ManagerSlideShowAccess")); }, "1",
       [&] {
         // The same prompt is tried with both passwords from the constructor: with the flag set it
         // takes the manager's and turns down the system one.
         EXPECT_TRUE(locks_.Accepts(PromptPurpose::kSlideShowLock, "mgr", TypedAt::kThisPc));
         EXPECT_FALSE(locks_.Accepts(PromptPurpose::kSlideShowLock, "sys", TypedAt::kThisPc));
       }},
      {"Populate Blank Messages On Start Up", [&] { controls_.SetSetupFlag(SetupFlag::kPopulateBlankMsg, true); },
       [&] { return std::to_string(SetupField("PopulateBlankMsg")); }, "1",
       [&] { EXPECT_TRUE(console_.options().PopulateBlankMsg); }},
  };
  // The trace names the control in a failure message, and EXPECT lets the remaining rows run after
  // a failed one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    c.change();
    EXPECT_EQ(c.stored(), c.expected);
    c.check_effect();
  }
  // Read back as the next start-up reads them.
  const Settings reread = LoadZebConf(console_.ctx().zebconf);
  EXPECT_EQ(reread.setup.SystemName, "Club Nova");
  EXPECT_EQ(reread.setup.XMLPath, xml_path);
  EXPECT_TRUE(reread.setup.BluffEnabled);
}

// A refusal of the switch must be written as "0". Comparing the optional itself means that a
// missing key fails too.
TEST_F(SetupOptionsTest, AutoAuthorisationAnsweredNoStoresFalse) {
  controls_.SetSwitch(SwitchOption::kAutoMSG, false);
  EXPECT_EQ(Stored("AutoMSG"), "0");
  EXPECT_FALSE(console_.settings().setup.AutoMSG);
}

TEST_F(SetupOptionsTest, RefusedInputStoresNothing) {
  // The whole file is compared before and after, so a stray write to any key shows up, not just
  // one to the keys tried here.
  const auto before = ReadFileIfExists(console_.ctx().zebconf.path());
  // BluffTitler without its path: nothing stored, nothing said.
  EXPECT_EQ(controls_.SetBluffEnabled(true), std::nullopt);
  EXPECT_FALSE(console_.settings().setup.BluffEnabled);
  // With two monitors the last valid index is 1, so 2 is the first one past the end.
  EXPECT_THROW(controls_.SetMonitor(MonitorOption::kOutput, 2), Refusal);
  EXPECT_THROW(controls_.SetMonitor(MonitorOption::kOutput, -1), Refusal);
  // An absolute path to a folder that does not exist; the next line tries a relative one. Both
  // must be refused.
  EXPECT_THROW(controls_.SetXmlPath((console_.home().root() / "no such folder").string()), Refusal);
  EXPECT_THROW(controls_.SetXmlPath("relative/folder"), Refusal);
  EXPECT_THROW(controls_.SetBluffTitlerPath(console_.home().root().string()), Refusal);  // a folder
  EXPECT_THROW(controls_.SetText(TextOption::kSystemName, "two\nlines"), Refusal);
  // With no monitor list even index 0, valid until now, has to be refused.
  controls_.set_monitors(std::nullopt);
  EXPECT_THROW(controls_.SetMonitor(MonitorOption::kControlPanel, 0), Refusal);
  EXPECT_EQ(ReadFileIfExists(console_.ctx().zebconf.path()), before);
}

TEST_F(SetupOptionsTest, StartingWithOutputOffLeavesTheScreenDark) {
  // Runs the single start-up step by hand, which shows that the wiring put a handler on it.
  hooks_.Run(LifecycleStep::kHideOutput, console_.ctx());
  EXPECT_FALSE(output_.driver.page_state().output_on);
  EXPECT_EQ(output_.driver.page_state().ToJson()["output_on"], false);
}

}  // namespace
}  // namespace zeb
