// The keys of "zebconf.ini": section, name and default of each, in one place.
// The loader (settings.h) reads through these and the writers write through
// them, so a key's spelling and default exist once. Typed so that a Boolean
// key is always written "1"/"0" and a date key in the short date format.
#pragma once

#include <string_view>

namespace zeb {

struct BoolKey {
  std::string_view section, name;
  bool fallback;
};
struct IntKey {
  std::string_view section, name;
  int fallback;
};
struct TextKey {
  std::string_view section, name;
  std::string_view fallback;
};
struct DateKey {  // fallback: a date long past
  std::string_view section, name;
};

inline constexpr std::string_view kSetupSection = "SETUP";
inline constexpr std::string_view kStyleSection = "STYLE";
inline constexpr std::string_view kInputDeviceSection = "InputDevice";
inline constexpr std::string_view kVotesSection = "VOTES";
inline constexpr std::string_view kWebSection = "WEB";

// Constants are named exactly as the keys.
namespace setting {

// "SETUP"
inline constexpr BoolKey RunConf{kSetupSection, "RunConf", true};
inline constexpr BoolKey ATT{kSetupSection, "ATT", false};
inline constexpr BoolKey DLLReg{kSetupSection, "DLLReg", false};
inline constexpr BoolKey MidasDLLReg{kSetupSection, "MidasDLLReg", false};
inline constexpr BoolKey AM{kSetupSection, "AM", false};
inline constexpr BoolKey SendSMS{kSetupSection, "SendSMS", true};
inline constexpr BoolKey EventLog{kSetupSection, "EventLog", false};
inline constexpr BoolKey GSMLog{kSetupSection, "GSMLog", false};
inline constexpr TextKey BackupFolder{kSetupSection, "BackupFolder", ""};
inline constexpr DateKey LastBackup{kSetupSection, "LastBackup"};
// The five serial keys hold either a list position (the console) or the
// value itself (the GSM tester); common/modem/ interprets them.
inline constexpr TextKey ComPort{kSetupSection, "ComPort", "0"};
inline constexpr TextKey BandRate{kSetupSection, "BandRate", "0"};
inline constexpr TextKey DataBits{kSetupSection, "DataBits", "0"};
inline constexpr TextKey Parity{kSetupSection, "Parity", "0"};
inline constexpr TextKey StopBits{kSetupSection, "StopBits", "0"};
inline constexpr TextKey Number{kSetupSection, "Number", "00000000000"};
inline constexpr BoolKey PinCheck{kSetupSection, "PinCheck", false};
inline constexpr TextKey SystemName{kSetupSection, "SystemName", "ZEB Variro"};
inline constexpr TextKey MessageText{kSetupSection, "MessageText", "Send your messages to"};
inline constexpr TextKey VoteText{kSetupSection, "VoteText", "Send Your Selection To"};
inline constexpr TextKey JoinGroup{kSetupSection, "JoinGroup", "JoinGroup"};
inline constexpr TextKey LeaveGroup{kSetupSection, "LeaveGroup", "LeaveGroup"};
inline constexpr TextKey OperatorName{kSetupSection, "OperatorName", "DJ"};
inline constexpr TextKey OperatorIcon{kSetupSection, "OperatorIcon", "dj.png"};
inline constexpr TextKey ChatIcon{kSetupSection, "ChatIcon", "chat1.gif"};
// "Activate Private Chat" as the operator left it; cleared at close, so
// only a run that ended without closing (a crash) finds it set.
inline constexpr BoolKey ChatActive{kSetupSection, "ChatActive", false};
inline constexpr BoolKey ShowPicMsg{kSetupSection, "ShowPicMsg", true};
inline constexpr BoolKey AutoSession{kSetupSection, "AutoSession", false};
inline constexpr BoolKey AutoMSG{kSetupSection, "AutoMSG", false};
inline constexpr BoolKey EnableOutput{kSetupSection, "EnableOutput", true};
inline constexpr BoolKey BluffEnabled{kSetupSection, "BluffEnabled", false};
inline constexpr TextKey BluffTitlerPath{kSetupSection, "BluffTitlerPath", ""};
// Default: the configuration folder (the folder of "zebconf.ini").
inline constexpr TextKey XMLPath{kSetupSection, "XMLPath", ""};
inline constexpr IntKey MSGInterval{kSetupSection, "MSGInterval", 1};
inline constexpr IntKey NumberDisplayedMSG{kSetupSection, "NumberDisplayedMSG", 5};
inline constexpr IntKey ControlPanelMonitor{kSetupSection, "ControlPanelMonitor", 0};
inline constexpr IntKey OutPutMonitor{kSetupSection, "OutPutMonitor", 1};
inline constexpr BoolKey AutoVideo{kSetupSection, "AutoVideo", false};
inline constexpr BoolKey ModemSet{kSetupSection, "ModemSet", false};         // written by the GSM tester
inline constexpr TextKey Manufacturer{kSetupSection, "Manufacturer", ""};    // written by the GSM tester
inline constexpr TextKey UpdateServer{kSetupSection, "UpdateServer", ""};    // empty: no update check
// A venue with its own update server trusts its certificate authority here;
// empty: the system's trust store.
inline constexpr TextKey UpdateCAFile{kSetupSection, "UpdateCAFile", ""};
// The Ed25519 key (base64) every update archive must be signed with; empty:
// nothing can be installed.
inline constexpr TextKey UpdatePublicKey{kSetupSection, "UpdatePublicKey", ""};

// "STYLE": template names relative to the Templates folder.
inline constexpr TextKey MessageTemplate{kStyleSection, "MessageTemplate", "800x600\\Blue Whirl\\6 MSG.htm"};
inline constexpr TextKey QuickTemplate{kStyleSection, "QuickTemplate", "800x600\\Blue Circles\\1 MSG.htm"};
inline constexpr TextKey VoteTemplate{kStyleSection, "VoteTemplate", "800x600\\Blue Circles\\6 votes.htm"};
inline constexpr TextKey PhotoTemplate{kStyleSection, "PhotoTemplate", "800x600\\Blue Circles\\photo-split.htm"};
inline constexpr TextKey PhotoShowTemplate{kStyleSection, "PhotoShowTemplate",
                                           "800x600\\Blue Circles\\photo-split.htm"};
inline constexpr TextKey ChatTemplate{kStyleSection, "ChatTemplate", ""};

// "InputDevice"
inline constexpr IntKey VideoDevice{kInputDeviceSection, "VideoDevice", 0};
inline constexpr IntKey VideoSizes{kInputDeviceSection, "VideoSizes", 0};
inline constexpr IntKey AnalogVideoStandards{kInputDeviceSection, "AnalogVideoStandards", 0};
inline constexpr IntKey Brightness{kInputDeviceSection, "Brightness", 0};
inline constexpr IntKey Contrast{kInputDeviceSection, "Contrast", 0};
inline constexpr IntKey Saturation{kInputDeviceSection, "Saturation", 0};
inline constexpr IntKey Hue{kInputDeviceSection, "Hue", 0};
inline constexpr TextKey TxTColour{kInputDeviceSection, "TxTColour", "clWhite"};
inline constexpr TextKey BKColour{kInputDeviceSection, "BKColour", "clBlack"};
inline constexpr IntKey FontSize{kInputDeviceSection, "FontSize", 8};
inline constexpr TextKey Align{kInputDeviceSection, "Align", "Left"};
inline constexpr TextKey Width{kInputDeviceSection, "Width", "600"};  // only read
inline constexpr BoolKey UseOverlay{kInputDeviceSection, "UseOverlay", false};
inline constexpr BoolKey Auto{kInputDeviceSection, "Auto", true};
inline constexpr BoolKey Transparent{kInputDeviceSection, "Transparent", true};

// "VOTES": picture files of the first four answers.
inline constexpr TextKey PicA{kVotesSection, "PicA", ""};
inline constexpr TextKey PicB{kVotesSection, "PicB", ""};
inline constexpr TextKey PicC{kVotesSection, "PicC", ""};
inline constexpr TextKey PicD{kVotesSection, "PicD", ""};

// "WEB": the console's web server.
inline constexpr TextKey Listen{kWebSection, "Listen", "127.0.0.1:8765"};
inline constexpr TextKey KioskCommand{kWebSection, "KioskCommand", ""};  // empty: no kiosk browser started
// A second listener for the venue network's phones and screens (HTTPS); empty: none.
inline constexpr TextKey VenueListen{kWebSection, "VenueListen", ""};
// The venue's own certificate (PEM, chain after it) and key; empty: the console's own authority.
inline constexpr TextKey TlsCertificate{kWebSection, "TlsCertificate", ""};
inline constexpr TextKey TlsKey{kWebSection, "TlsKey", ""};

}  // namespace setting
}  // namespace zeb
