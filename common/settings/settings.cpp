/*
 * Moves the settings record between memory and the ini file, one key at a time. The key's type
 * picks the ReadSetting or WriteSetting overload, and section, name and default come from the key
 * constant, so loading and saving agree on where a value lives. LoadZebConf and DefaultZebConf
 * share ReadKeys, which fills the record from the file or from the defaults alone. The group
 * writers are plain sequences of WriteSetting calls, so a throw part-way leaves the earlier keys
 * written and the later ones as they were.
 */
#include "common/settings/settings.h"

#include "common/text/date_format.h"

namespace zeb {

bool ReadSetting(const IniFile& ini, const BoolKey& key) { return ini.read_bool(key.section, key.name, key.fallback); }
int ReadSetting(const IniFile& ini, const IntKey& key) { return ini.read_int(key.section, key.name, key.fallback); }
std::string ReadSetting(const IniFile& ini, const TextKey& key) {
  return ini.read_string(key.section, key.name, key.fallback);
}
// Two different misses end alike: an absent key never reaches the parser and gives LongPastDate()
// here, and stored text that is no date gets the same value out of ParseShortDate.
WallTime ReadSetting(const IniFile& ini, const DateKey& key) {
  const auto text = ini.read(key.section, key.name);
  return text ? ParseShortDate(*text) : LongPastDate();
}

void WriteSetting(const IniFile& ini, const BoolKey& key, bool value) { ini.write_bool(key.section, key.name, value); }
void WriteSetting(const IniFile& ini, const IntKey& key, int value) { ini.write_int(key.section, key.name, value); }
void WriteSetting(const IniFile& ini, const TextKey& key, std::string_view value) {
  ini.write(key.section, key.name, value);
}
// Only the day survives the trip: 7 March 2014, 21:05 is stored as 07/03/2014 and reads back
// without its time.
void WriteSetting(const IniFile& ini, const DateKey& key, WallTime day) {
  ini.write(key.section, key.name, FormatShortDate(day));
}

namespace {

// Each DefaultOf returns the same type as ReadSetting does for that kind of key, so the two can be
// the arms of one conditional expression in ReadKeys. A new kind of key needs an overload in both
// sets.
bool DefaultOf(const BoolKey& key) { return key.fallback; }
int DefaultOf(const IntKey& key) { return key.fallback; }
std::string DefaultOf(const TextKey& key) { return std::string(key.fallback); }
WallTime DefaultOf(const DateKey&) { return LongPastDate(); }

// Every key of the file, or with from_file false every key's default (as an
// existing file without keys reads).
Settings ReadKeys(const IniFile& ini, bool from_file) {
  // Generic over the key type, so each call below yields bool, int, std::string or WallTime
  // according to its key.
  auto read = [&](const auto& key) { return from_file ? ReadSetting(ini, key) : DefaultOf(key); };
  Settings s;
  // DefaultZebConf therefore returns file_found false with real defaults, while LoadZebConf
  // returns false with a mostly blank record; the flag alone does not tell which of the two a
  // caller holds.
  s.file_found = from_file;
  namespace k = setting;
  SetupSettings& u = s.setup;
  u.RunConf = read(k::RunConf);
  u.ATT = read(k::ATT);
  u.DLLReg = read(k::DLLReg);
  u.MidasDLLReg = read(k::MidasDLLReg);
  u.AM = read(k::AM);
  u.SendSMS = read(k::SendSMS);
  u.EventLog = read(k::EventLog);
  u.GSMLog = read(k::GSMLog);
  u.BackupFolder = read(k::BackupFolder);
  u.LastBackup = read(k::LastBackup);
  // The serial keys stay raw text here; common/modem/ gives them meaning.
  u.ComPort = read(k::ComPort);
  u.BandRate = read(k::BandRate);
  u.DataBits = read(k::DataBits);
  u.Parity = read(k::Parity);
  u.StopBits = read(k::StopBits);
  u.Number = read(k::Number);
  u.PinCheck = read(k::PinCheck);
  u.SystemName = read(k::SystemName);
  u.MessageText = read(k::MessageText);
  u.VoteText = read(k::VoteText);
  u.JoinGroup = read(k::JoinGroup);
  u.LeaveGroup = read(k::LeaveGroup);
  u.OperatorName = read(k::OperatorName);
  u.OperatorIcon = read(k::OperatorIcon);
  u.ChatIcon = read(k::ChatIcon);
  u.ShowPicMsg = read(k::ShowPicMsg);
  u.AutoSession = read(k::AutoSession);
  u.AutoMSG = read(k::AutoMSG);
  u.EnableOutput = read(k::EnableOutput);
  u.BluffEnabled = read(k::BluffEnabled);
  u.BluffTitlerPath = read(k::BluffTitlerPath);
  // This default is worked out from where the file lies (for a file in "Conf", that folder), so
  // the read() lambda with its key-held fallback is bypassed. Both arms must name the same folder,
  // or the two loaders would disagree.
  u.XMLPath = from_file ? ini.read_string(k::XMLPath.section, k::XMLPath.name, ini.path().parent_path().string())
                        : ini.path().parent_path().string();
  u.MSGInterval = read(k::MSGInterval);
  u.NumberDisplayedMSG = read(k::NumberDisplayedMSG);
  u.ControlPanelMonitor = read(k::ControlPanelMonitor);
  u.OutPutMonitor = read(k::OutPutMonitor);
  u.AutoVideo = read(k::AutoVideo);
  u.ModemSet = read(k::ModemSet);
  u.Manufacturer = read(k::Manufacturer);
  u.UpdateServer = read(k::UpdateServer);
  u.UpdateCAFile = read(k::UpdateCAFile);
  u.UpdatePublicKey = read(k::UpdatePublicKey);

  StyleSettings& t = s.style;
  t.MessageTemplate = read(k::MessageTemplate);
  t.QuickTemplate = read(k::QuickTemplate);
  t.VoteTemplate = read(k::VoteTemplate);
  t.PhotoTemplate = read(k::PhotoTemplate);
  t.PhotoShowTemplate = read(k::PhotoShowTemplate);
  t.ChatTemplate = read(k::ChatTemplate);

  InputDeviceSettings& v = s.input_device;
  v.VideoDevice = read(k::VideoDevice);
  v.VideoSizes = read(k::VideoSizes);
  v.AnalogVideoStandards = read(k::AnalogVideoStandards);
  v.Brightness = read(k::Brightness);
  v.Contrast = read(k::Contrast);
  v.Saturation = read(k::Saturation);
  v.Hue = read(k::Hue);
  v.TxTColour = read(k::TxTColour);
  v.BKColour = read(k::BKColour);
  v.FontSize = read(k::FontSize);
  v.Align = read(k::Align);
  v.Width = read(k::Width);
  v.UseOverlay = read(k::UseOverlay);
  v.Auto = read(k::Auto);
  v.Transparent = read(k::Transparent);

  s.votes.PicA = read(k::PicA);
  s.votes.PicB = read(k::PicB);
  s.votes.PicC = read(k::PicC);
  s.votes.PicD = read(k::PicD);

  s.web.Listen = read(k::Listen);
  s.web.KioskCommand = read(k::KioskCommand);
  return s;
}

}  // namespace

// An existing but empty file counts as found, because the test is on the optional and not on its
// text, and so yields the defaults. The exception for an unreadable file leaves through here, so a
// returned record never has file_unreadable set.
Settings LoadZebConf(const IniFile& ini) {
  namespace k = setting;
  // Read once up front: a folder or an unreadable file in its place throws
  // here rather than passing for a missing file.
  if (!ReadFileIfExists(ini.path())) {
    // The member initialisers supply the empty, zero and false values; file_found stays false.
    // LastBackup is set by hand so that it equals what a missing date key gives.
    Settings s;
    s.setup.LastBackup = LongPastDate();
    // The close writes these back whatever they hold: starting them empty
    // would store a blank operator name and icons for every later start.
    s.setup.OperatorName = k::OperatorName.fallback;
    s.setup.OperatorIcon = k::OperatorIcon.fallback;
    s.setup.ChatIcon = k::ChatIcon.fallback;
    s.setup.ShowPicMsg = k::ShowPicMsg.fallback;
    return s;
  }
  return ReadKeys(ini, true);
}

// ini supplies only its path here, for XMLPath; no key is read, so this also works when the file
// is missing or unreadable.
Settings DefaultZebConf(const IniFile& ini) { return ReadKeys(ini, false); }

// A changed v.Width has no effect on the file, although ReadKeys fills that field like the others.
void WriteInputDeviceSettings(const IniFile& ini, const InputDeviceSettings& v) {
  namespace k = setting;
  WriteSetting(ini, k::VideoDevice, v.VideoDevice);
  WriteSetting(ini, k::VideoSizes, v.VideoSizes);
  WriteSetting(ini, k::AnalogVideoStandards, v.AnalogVideoStandards);
  WriteSetting(ini, k::Brightness, v.Brightness);
  WriteSetting(ini, k::Contrast, v.Contrast);
  WriteSetting(ini, k::Saturation, v.Saturation);
  WriteSetting(ini, k::Hue, v.Hue);
  WriteSetting(ini, k::TxTColour, v.TxTColour);
  WriteSetting(ini, k::BKColour, v.BKColour);
  WriteSetting(ini, k::FontSize, v.FontSize);
  WriteSetting(ini, k::Align, v.Align);
  WriteSetting(ini, k::UseOverlay, v.UseOverlay);
  WriteSetting(ini, k::Auto, v.Auto);
  WriteSetting(ini, k::Transparent, v.Transparent);
}

// All four go out together, so a caller changing one picture must pass the current values of the
// other three.
void WriteVotePictures(const IniFile& ini, const VoteSettings& v) {
  WriteSetting(ini, setting::PicA, v.PicA);
  WriteSetting(ini, setting::PicB, v.PicB);
  WriteSetting(ini, setting::PicC, v.PicC);
  WriteSetting(ini, setting::PicD, v.PicD);
}

void WriteSerialSettingTexts(const IniFile& ini, const SerialSettingTexts& v) {
  WriteSetting(ini, setting::ComPort, v.ComPort);
  WriteSetting(ini, setting::BandRate, v.BandRate);
  WriteSetting(ini, setting::DataBits, v.DataBits);
  WriteSetting(ini, setting::Parity, v.Parity);
  WriteSetting(ini, setting::StopBits, v.StopBits);
}

// QuickTemplate and ChatTemplate are loaded by ReadKeys but are not among the templates stored
// here.
void WriteClosingSettings(const IniFile& ini, const Settings& s, bool write_templates) {
  WriteSetting(ini, setting::OperatorName, s.setup.OperatorName);
  WriteSetting(ini, setting::OperatorIcon, s.setup.OperatorIcon);
  WriteSetting(ini, setting::ChatIcon, s.setup.ChatIcon);
  WriteSetting(ini, setting::ShowPicMsg, s.setup.ShowPicMsg);
  // Leaving before the first template keeps the stored names as they are. After a start without a
  // file the template fields are empty, and writing them would store blanks in place of the
  // defaults.
  if (!write_templates) return;
  WriteSetting(ini, setting::MessageTemplate, s.style.MessageTemplate);
  WriteSetting(ini, setting::VoteTemplate, s.style.VoteTemplate);
  WriteSetting(ini, setting::PhotoTemplate, s.style.PhotoTemplate);
  WriteSetting(ini, setting::PhotoShowTemplate, s.style.PhotoShowTemplate);
}

}  // namespace zeb
