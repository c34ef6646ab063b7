#include "common/settings/settings.h"

#include "common/text/date_format.h"

namespace zeb {

bool ReadSetting(const IniFile& ini, const BoolKey& key) { return ini.read_bool(key.section, key.name, key.fallback); }
int ReadSetting(const IniFile& ini, const IntKey& key) { return ini.read_int(key.section, key.name, key.fallback); }
std::string ReadSetting(const IniFile& ini, const TextKey& key) {
  return ini.read_string(key.section, key.name, key.fallback);
}
WallTime ReadSetting(const IniFile& ini, const DateKey& key) {
  const auto text = ini.read(key.section, key.name);
  return text ? ParseShortDate(*text) : LongPastDate();
}

void WriteSetting(const IniFile& ini, const BoolKey& key, bool value) { ini.write_bool(key.section, key.name, value); }
void WriteSetting(const IniFile& ini, const IntKey& key, int value) { ini.write_int(key.section, key.name, value); }
void WriteSetting(const IniFile& ini, const TextKey& key, std::string_view value) {
  ini.write(key.section, key.name, value);
}
void WriteSetting(const IniFile& ini, const DateKey& key, WallTime day) {
  ini.write(key.section, key.name, FormatShortDate(day));
}

Settings LoadZebConf(const IniFile& ini) {
  Settings s;
  s.setup.LastBackup = LongPastDate();
  if (!ini.exists()) return s;
  s.file_found = true;
  namespace k = setting;

  SetupSettings& u = s.setup;
  u.RunConf = ReadSetting(ini, k::RunConf);
  u.ATT = ReadSetting(ini, k::ATT);
  u.DLLReg = ReadSetting(ini, k::DLLReg);
  u.MidasDLLReg = ReadSetting(ini, k::MidasDLLReg);
  u.AM = ReadSetting(ini, k::AM);
  u.SendSMS = ReadSetting(ini, k::SendSMS);
  u.EventLog = ReadSetting(ini, k::EventLog);
  u.GSMLog = ReadSetting(ini, k::GSMLog);
  u.BackupFolder = ReadSetting(ini, k::BackupFolder);
  u.LastBackup = ReadSetting(ini, k::LastBackup);
  // The serial keys stay raw text here; common/modem/ gives them meaning.
  u.ComPort = ReadSetting(ini, k::ComPort);
  u.BandRate = ReadSetting(ini, k::BandRate);
  u.DataBits = ReadSetting(ini, k::DataBits);
  u.Parity = ReadSetting(ini, k::Parity);
  u.StopBits = ReadSetting(ini, k::StopBits);
  u.Number = ReadSetting(ini, k::Number);
  u.PinCheck = ReadSetting(ini, k::PinCheck);
  u.SystemName = ReadSetting(ini, k::SystemName);
  u.MessageText = ReadSetting(ini, k::MessageText);
  u.VoteText = ReadSetting(ini, k::VoteText);
  u.JoinGroup = ReadSetting(ini, k::JoinGroup);
  u.LeaveGroup = ReadSetting(ini, k::LeaveGroup);
  u.OperatorName = ReadSetting(ini, k::OperatorName);
  u.OperatorIcon = ReadSetting(ini, k::OperatorIcon);
  u.ChatIcon = ReadSetting(ini, k::ChatIcon);
  u.ShowPicMsg = ReadSetting(ini, k::ShowPicMsg);
  u.AutoSession = ReadSetting(ini, k::AutoSession);
  u.AutoMSG = ReadSetting(ini, k::AutoMSG);
  u.EnableOutput = ReadSetting(ini, k::EnableOutput);
  u.BluffEnabled = ReadSetting(ini, k::BluffEnabled);
  u.BluffTitlerPath = ReadSetting(ini, k::BluffTitlerPath);
  u.XMLPath = ini.read_string(k::XMLPath.section, k::XMLPath.name, ini.path().parent_path().string());
  u.MSGInterval = ReadSetting(ini, k::MSGInterval);
  u.NumberDisplayedMSG = ReadSetting(ini, k::NumberDisplayedMSG);
  u.ControlPanelMonitor = ReadSetting(ini, k::ControlPanelMonitor);
  u.OutPutMonitor = ReadSetting(ini, k::OutPutMonitor);
  u.AutoVideo = ReadSetting(ini, k::AutoVideo);
  u.ModemSet = ReadSetting(ini, k::ModemSet);
  u.Manufacturer = ReadSetting(ini, k::Manufacturer);
  u.UpdateServer = ReadSetting(ini, k::UpdateServer);

  StyleSettings& t = s.style;
  t.MessageTemplate = ReadSetting(ini, k::MessageTemplate);
  t.QuickTemplate = ReadSetting(ini, k::QuickTemplate);
  t.VoteTemplate = ReadSetting(ini, k::VoteTemplate);
  t.PhotoTemplate = ReadSetting(ini, k::PhotoTemplate);
  t.PhotoShowTemplate = ReadSetting(ini, k::PhotoShowTemplate);
  t.ChatTemplate = ReadSetting(ini, k::ChatTemplate);

  InputDeviceSettings& v = s.input_device;
  v.VideoDevice = ReadSetting(ini, k::VideoDevice);
  v.VideoSizes = ReadSetting(ini, k::VideoSizes);
  v.AnalogVideoStandards = ReadSetting(ini, k::AnalogVideoStandards);
  v.Brightness = ReadSetting(ini, k::Brightness);
  v.Contrast = ReadSetting(ini, k::Contrast);
  v.Saturation = ReadSetting(ini, k::Saturation);
  v.Hue = ReadSetting(ini, k::Hue);
  v.TxTColour = ReadSetting(ini, k::TxTColour);
  v.BKColour = ReadSetting(ini, k::BKColour);
  v.FontSize = ReadSetting(ini, k::FontSize);
  v.Align = ReadSetting(ini, k::Align);
  v.Width = ReadSetting(ini, k::Width);
  v.UseOverlay = ReadSetting(ini, k::UseOverlay);
  v.Auto = ReadSetting(ini, k::Auto);
  v.Transparent = ReadSetting(ini, k::Transparent);

  s.votes.PicA = ReadSetting(ini, k::PicA);
  s.votes.PicB = ReadSetting(ini, k::PicB);
  s.votes.PicC = ReadSetting(ini, k::PicC);
  s.votes.PicD = ReadSetting(ini, k::PicD);

  s.web.Listen = ReadSetting(ini, k::Listen);
  s.web.KioskCommand = ReadSetting(ini, k::KioskCommand);
  return s;
}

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

void WriteClosingSettings(const IniFile& ini, const Settings& s, bool write_templates) {
  WriteSetting(ini, setting::OperatorName, s.setup.OperatorName);
  WriteSetting(ini, setting::OperatorIcon, s.setup.OperatorIcon);
  WriteSetting(ini, setting::ChatIcon, s.setup.ChatIcon);
  WriteSetting(ini, setting::ShowPicMsg, s.setup.ShowPicMsg);
  if (!write_templates) return;
  WriteSetting(ini, setting::MessageTemplate, s.style.MessageTemplate);
  WriteSetting(ini, setting::VoteTemplate, s.style.VoteTemplate);
  WriteSetting(ini, setting::PhotoTemplate, s.style.PhotoTemplate);
  WriteSetting(ini, setting::PhotoShowTemplate, s.style.PhotoShowTemplate);
}

}  // namespace zeb
