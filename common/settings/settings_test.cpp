/*
 * Exercises the settings functions against a real file in a temporary folder. Put lays down exact
 * bytes, the code under test loads or changes them through ini_, and Content or a single key read
 * shows the outcome. Together the tests pin the difference between a missing file and one without
 * keys, the fallback for bad text, the meaning of list positions, and how far each writer reaches.
 */
#include "common/settings/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "common/db/testing/temp_folder.h"
#include "common/settings/list_positions.h"
#include "common/text/date_format.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// Member order matters: path_ is built from folder_ and ini_ from path_, so each must be declared
// after the one it uses. SetUp makes the "Conf" folder but no file, so a test that does not call
// Put starts in the missing-file state.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(path_.parent_path()); }
  // Binary mode keeps each "\r\n" as given. The stream is a temporary, so it is closed, and the
  // content written out, by the end of the statement.
  void Put(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }
  // The placeholder keeps an absent file distinct from an empty one when a comparison fails.
  std::string Content() const { return ReadFileIfExists(path_).value_or("<missing>"); }

  testing::TempFolder folder_;
  fs::path path_ = folder_.path() / "Conf" / "zebconf.ini";
  IniFile ini_{path_};
};

// Follows two starts in a row: the single key written after the first is enough to turn the second
// load from blanks into defaults.
TEST_F(SettingsTest, FirstStartLeavesOnlyRunConfInTheFile) {
  const Settings first = LoadZebConf(ini_);
  EXPECT_FALSE(first.file_found);
  // Missing file: empty, zero and false, not the defaults.
  EXPECT_FALSE(first.setup.RunConf);
  EXPECT_FALSE(first.setup.SendSMS);
  EXPECT_FALSE(first.setup.EnableOutput);
  EXPECT_EQ(first.setup.Number, "");
  EXPECT_EQ(first.setup.ComPort, "");
  EXPECT_EQ(first.setup.MSGInterval, 0);
  EXPECT_EQ(first.setup.OutPutMonitor, 0);
  EXPECT_EQ(first.style.MessageTemplate, "");
  EXPECT_EQ(first.web.Listen, "");
  EXPECT_EQ(first.setup.LastBackup, LongPastDate());
  // The stored position is 0, which would mean one message by the list, yet 6 is expected: without
  // a file the count does not come from the position.
  EXPECT_EQ(DisplayedMessageCount(first), 6);

  WriteSetting(ini_, setting::RunConf, false);  // the end of every start-up
  EXPECT_EQ(Content(), "[SETUP]\r\nRunConf=0\r\n");

  // From the second start on, the defaults apply.
  const Settings second = LoadZebConf(ini_);
  EXPECT_TRUE(second.file_found);
  EXPECT_FALSE(second.setup.RunConf);
  EXPECT_TRUE(second.setup.SendSMS);
  EXPECT_TRUE(second.setup.ShowPicMsg);
  EXPECT_EQ(second.setup.Number, "00000000000");
  EXPECT_EQ(second.setup.SystemName, "ZEB Variro");
  EXPECT_EQ(second.setup.MessageText, "Send your messages to");
  EXPECT_EQ(second.setup.OperatorName, "DJ");
  EXPECT_EQ(second.setup.ComPort, "0");
  EXPECT_EQ(second.setup.XMLPath, path_.parent_path().string());
  EXPECT_EQ(second.setup.MSGInterval, 1);
  EXPECT_EQ(second.setup.OutPutMonitor, 1);
  EXPECT_EQ(second.setup.UpdateServer, "");
  EXPECT_EQ(second.style.MessageTemplate, "800x600\\Blue Whirl\\6 MSG.htm");
  EXPECT_EQ(second.style.QuickTemplate, "800x600\\Blue Circles\\1 MSG.htm");
  EXPECT_EQ(second.input_device.TxTColour, "clWhite");
  EXPECT_EQ(second.input_device.FontSize, 8);
  EXPECT_EQ(second.input_device.Width, "600");
  EXPECT_TRUE(second.input_device.Transparent);
  EXPECT_EQ(second.web.Listen, "127.0.0.1:8765");
  EXPECT_EQ(second.web.KioskCommand, "");
  // The same count by another road: the default position is 5, and position 5 stands for 6
  // messages.
  EXPECT_EQ(DisplayedMessageCount(second), 6);
}

// EventLog and SendSMS hold the same text "yes" but have opposite defaults, which shows that the
// text itself is taken neither as true nor as false.
TEST_F(SettingsTest, StoredTextThatIsNoWholeNumberReadsAsTheDefault) {
  Put("[SETUP]\r\nEventLog=yes\r\nGSMLog=1\r\nSendSMS=yes\r\nShowPicMsg=0\r\nNumberDisplayedMSG=abc\r\n"
      "MSGInterval=2\r\nComPort=COM3\r\nParity=Even\r\nLastBackup=someday\r\n[InputDevice]\r\nFontSize=big\r\n");
  const Settings s = LoadZebConf(ini_);
  EXPECT_FALSE(s.setup.EventLog) << "\"yes\" is not a whole number: the default, false";
  EXPECT_TRUE(s.setup.GSMLog);
  EXPECT_TRUE(s.setup.SendSMS) << "\"yes\" gives the default, here true";
  EXPECT_FALSE(s.setup.ShowPicMsg);
  EXPECT_EQ(s.setup.NumberDisplayedMSG, 5);
  EXPECT_EQ(s.setup.MSGInterval, 2);
  EXPECT_EQ(s.input_device.FontSize, 8);
  EXPECT_EQ(s.setup.LastBackup, LongPastDate());
  // The serial keys keep their raw text for the modem code to interpret.
  EXPECT_EQ(s.setup.ComPort, "COM3");
  EXPECT_EQ(s.setup.Parity, "Even");
  EXPECT_EQ(s.setup.StopBits, "0");
}

// Positions count from 0. The interval is five times the position for 0 to 12, so 5 gives 25
// seconds; the message count is the position plus one for 0 to 199. 13 and 200 are the first
// positions past each list, and -1 lies before both.
TEST_F(SettingsTest, ListPositions) {
  struct Case {
    int position;
    std::optional<int> interval_seconds;
    std::optional<int> displayed;
  } cases[] = {
      {0, 0, 1}, {1, 5, 2}, {5, 25, 6}, {12, 60, 13}, {13, std::nullopt, 14}, {199, std::nullopt, 200},
      {200, std::nullopt, std::nullopt}, {-1, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageIntervalSeconds(c.position), c.interval_seconds) << c.position;
    EXPECT_EQ(DisplayedMessageCountAt(c.position), c.displayed) << c.position;
  }
  EXPECT_EQ(MessageIntervalList()[1], "5");
  EXPECT_EQ(MessageIntervalList().size(), 13u);
  EXPECT_EQ(DisplayedMessagesList().front(), "1");
  EXPECT_EQ(DisplayedMessagesList().back(), "200");
  // The second argument bounds the first: 1 is accepted below 2 and refused at 1.
  EXPECT_EQ(MonitorSelection(1, 2), 1);
  EXPECT_EQ(MonitorSelection(1, 1), std::nullopt);

  Settings s;
  // A fresh record says false, the state in which the first test gets 6 at position 0; these
  // checks need the position to count.
  s.file_found = true;
  s.setup.NumberDisplayedMSG = 5;
  EXPECT_EQ(DisplayedMessageCount(s), 6);
  s.setup.NumberDisplayedMSG = 199;
  EXPECT_EQ(DisplayedMessageCount(s), 200);
  s.setup.NumberDisplayedMSG = 500;  // outside the list: never more than the 200 screen entries
  // An outside position falls back to 6 and is not clamped to the last entry, 200.
  EXPECT_EQ(DisplayedMessageCount(s), 6);
}

// Comparing the whole text checks placement too: Number is replaced in its own line, and the new
// keys go after the section's last key but before the trailing comment.
TEST_F(SettingsTest, WritersChangeOnlyTheirKeys) {
  Put("[SETUP]\r\nNumber=0777\r\n; kept\r\n[STYLE]\r\nMessageTemplate=a.htm\r\n");
  WriteSetting(ini_, setting::MSGInterval, 3);
  WriteSetting(ini_, setting::Number, "0123");
  WriteSetting(ini_, setting::LastBackup, MakeLocalTime(2014, 3, 7, 21, 5));
  EXPECT_EQ(Content(),
            "[SETUP]\r\nNumber=0123\r\nMSGInterval=3\r\nLastBackup=07/03/2014\r\n; kept\r\n"
            "[STYLE]\r\nMessageTemplate=a.htm\r\n");
  EXPECT_EQ(ReadSetting(ini_, setting::LastBackup), MakeLocalTime(2014, 3, 7));

  InputDeviceSettings video;
  video.FontSize = 12;
  video.Align = "Center";
  video.Width = "999";
  WriteInputDeviceSettings(ini_, video);
  EXPECT_EQ(ini_.read("InputDevice", "FontSize"), "12");
  EXPECT_EQ(ini_.read("InputDevice", "Auto"), "0");
  EXPECT_FALSE(ini_.has_key("InputDevice", "Width")) << "Width is only read";

  Settings closing = LoadZebConf(ini_);
  closing.setup.OperatorName = "Sam";
  closing.style.VoteTemplate = "v.htm";
  // The same record is written twice, so the flag alone accounts for VoteTemplate being absent
  // first and present afterwards.
  WriteClosingSettings(ini_, closing, /*write_templates=*/false);
  EXPECT_EQ(ini_.read("SETUP", "OperatorName"), "Sam");
  EXPECT_FALSE(ini_.has_key("STYLE", "VoteTemplate"));
  WriteClosingSettings(ini_, closing, /*write_templates=*/true);
  EXPECT_EQ(ini_.read("STYLE", "VoteTemplate"), "v.htm");
}

// The file is still read-only for the second write, yet the line break is what gets reported: a
// bad value wins over a file that cannot be written.
TEST_F(SettingsTest, AWriteThatFailsReachesTheOperator) {
  Put("[SETUP]\r\nRunConf=1\r\n");
  ::chmod(path_.c_str(), 0444);
  EXPECT_THROW(WriteSetting(ini_, setting::RunConf, false), FileError);
  EXPECT_THROW(WriteSetting(ini_, setting::MessageText, "two\nlines"), std::invalid_argument);
}

}  // namespace
}  // namespace zeb
