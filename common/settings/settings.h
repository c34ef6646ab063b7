// The settings record: one field per key of "zebconf.ini" (sections "SETUP",
// "STYLE", "InputDevice", "VOTES", "WEB"), fields named exactly as the keys.
// LoadZebConf fills it once at start-up; afterwards each key is written back
// on its own the moment its control changes, through WriteSetting or one of
// the group writers below. The record is plain data owned by the caller; the
// loop thread reads and writes it, workers get copies.
#pragma once

#include <string>
#include <string_view>

#include "common/ini/ini_file.h"
#include "common/loop/event_loop.h"
#include "common/settings/setting_keys.h"

namespace zeb {

struct SetupSettings {
  bool RunConf = false;
  bool ATT = false;
  bool DLLReg = false;
  bool MidasDLLReg = false;
  bool AM = false;  // TestMode
  bool SendSMS = false;
  bool EventLog = false;
  bool GSMLog = false;
  std::string BackupFolder;
  WallTime LastBackup{};  // a date long past unless set
  // Raw stored text; interpreted by common/modem/. "0" when the key is
  // missing from an existing file, empty when the file is missing.
  std::string ComPort, BandRate, DataBits, Parity, StopBits;
  std::string Number;
  bool PinCheck = false;
  std::string SystemName;
  std::string MessageText;
  std::string VoteText;
  std::string JoinGroup;
  std::string LeaveGroup;
  std::string OperatorName;
  std::string OperatorIcon;
  std::string ChatIcon;
  bool ShowPicMsg = false;
  bool AutoSession = false;
  bool AutoMSG = false;
  bool EnableOutput = false;
  bool BluffEnabled = false;
  std::string BluffTitlerPath;
  std::string XMLPath;
  int MSGInterval = 0;         // position in MessageIntervalList()
  int NumberDisplayedMSG = 0;  // position in DisplayedMessagesList()
  int ControlPanelMonitor = 0; // position in the monitor list
  int OutPutMonitor = 0;       // position in the monitor list
  bool AutoVideo = false;
  bool ModemSet = false;
  std::string Manufacturer;
  std::string UpdateServer;    // base address of the update server; empty: no check
  std::string UpdateCAFile;    // empty: the system's trust store
  std::string UpdatePublicKey; // base64 Ed25519 key the archives are signed with
};

struct StyleSettings {
  std::string MessageTemplate, QuickTemplate, VoteTemplate, PhotoTemplate, PhotoShowTemplate, ChatTemplate;
};

struct InputDeviceSettings {
  int VideoDevice = 0, VideoSizes = 0, AnalogVideoStandards = 0;
  int Brightness = 0, Contrast = 0, Saturation = 0, Hue = 0;
  std::string TxTColour, BKColour;
  int FontSize = 0;  // position in the font size list
  std::string Align;
  std::string Width;
  bool UseOverlay = false, Auto = false, Transparent = false;
};

struct VoteSettings {
  std::string PicA, PicB, PicC, PicD;
};

struct WebSettings {
  std::string Listen;
  std::string KioskCommand;
};

struct Settings {
  bool file_found = false;  // "zebconf.ini" existed when loaded
  // Something is in its place that cannot be read (a folder, no right to
  // read): the defaults are in use and start-up writes nothing back.
  bool file_unreadable = false;
  SetupSettings setup;
  StyleSettings style;
  InputDeviceSettings input_device;
  VoteSettings votes;
  WebSettings web;
};

// Reads "zebconf.ini". A missing file leaves every field empty, zero or false
// (not the defaults) with LastBackup long past, except the keys the close
// writes back (OperatorName, OperatorIcon, ChatIcon, ShowPicMsg), which take
// their defaults; in an existing file a missing
// key, or a whole-number key whose text is not a whole number, reads as the
// key's default. XMLPath defaults to the folder holding the file.
// Throws FileError when the file exists but cannot be read, or a folder is
// in its place.
Settings LoadZebConf(const IniFile& zebconf);
// Every key at its default, as an existing file without keys reads.
Settings DefaultZebConf(const IniFile& zebconf);

// One key, read with its default.
bool ReadSetting(const IniFile& ini, const BoolKey& key);
int ReadSetting(const IniFile& ini, const IntKey& key);
std::string ReadSetting(const IniFile& ini, const TextKey& key);
WallTime ReadSetting(const IniFile& ini, const DateKey& key);  // short date; long past when unparseable

// One key, written at once. Throws FileError (read-only file and the like)
// and std::invalid_argument for a value holding a line break.
void WriteSetting(const IniFile& ini, const BoolKey& key, bool value);
void WriteSetting(const IniFile& ini, const IntKey& key, int value);
void WriteSetting(const IniFile& ini, const TextKey& key, std::string_view value);
void WriteSetting(const IniFile& ini, const DateKey& key, WallTime day);  // written as a short date

// Key groups that are written together. Each key is still one write.
// "InputDevice": every key but Width (which is only read).
void WriteInputDeviceSettings(const IniFile& ini, const InputDeviceSettings& values);
// "VOTES": PicA to PicD.
void WriteVotePictures(const IniFile& ini, const VoteSettings& values);
// The five serial keys, as raw text.
struct SerialSettingTexts {
  std::string ComPort, BandRate, DataBits, Parity, StopBits;
};
void WriteSerialSettingTexts(const IniFile& ini, const SerialSettingTexts& values);
// What the console writes at close: OperatorName, OperatorIcon, ChatIcon,
// ShowPicMsg, and the four templates unless a template was missing.
void WriteClosingSettings(const IniFile& ini, const Settings& values, bool write_templates);

}  // namespace zeb
