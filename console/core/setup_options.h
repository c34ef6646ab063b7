// The options kept in the database's one-row tables Setup and ChatSetup, as
// the console holds them in memory for the run. Loaded at start-up; each
// editor writes its field back to the row and to this copy.
//
// REQUIRES: loop thread.
#pragma once

#include <string>

namespace zeb {

class Database;

struct SetupOptions {
  // Setup
  std::string ManagersPassword;
  std::string SystemPassword;
  bool SlideShowLocked = false;
  bool AutoSlideShow = false;
  bool InstallerMode = false;
  bool EnablePrizeSending = false;
  bool SendAuthorisedMsg = false;
  std::string AuthorisedSMSMsg;
  bool SendDisregardMsg = false;
  std::string DisregardSMSMsg;
  bool SendBannedMsg = false;
  std::string BannedSMSMsg;
  bool PopulateBlankMsg = false;
  bool ManagerDBAccess = false;
  bool ManagerSlideShowAccess = false;
  // ChatSetup
  std::string ChatSystemName;
  std::string ChatJoinMessage;
};

// Reads the first row of Setup and of ChatSetup; a missing row leaves the
// fields at their empty/false values.
SetupOptions LoadSetupOptions(Database& db);

}  // namespace zeb
