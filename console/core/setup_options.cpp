/*
 * Copies the console's options out of the database, each column into the field of the same name.
 * Setup and ChatSetup are looked up separately, so a missing row in one leaves only that table's
 * fields at their defaults while the other's are still filled.
 */
#include "console/core/setup_options.h"

#include "common/db/database.h"

namespace zeb {

SetupOptions LoadSetupOptions(Database& db) {
  SetupOptions o;
  // Ordering by rowid makes the choice repeatable: if the table holds more than one row, the one
  // with the lowest rowid counts.
  if (auto row = db.query_one("SELECT * FROM Setup ORDER BY rowid LIMIT 1")) {
    const Row& r = *row;
    o.ManagersPassword = r["ManagersPassword"].as_text();
    o.SystemPassword = r["SystemPassword"].as_text();
    o.SlideShowLocked = r["SlideShowLocked"].as_bool();
    o.AutoSlideShow = r["AutoSlideShow"].as_bool();
    o.InstallerMode = r["InstallerMode"].as_bool();
    o.EnablePrizeSending = r["EnablePrizeSending"].as_bool();
    o.SendAuthorisedMsg = r["SendAuthorisedMsg"].as_bool();
    o.AuthorisedSMSMsg = r["AuthorisedSMSMsg"].as_text();
    o.SendDisregardMsg = r["SendDisregardMsg"].as_bool();
    o.DisregardSMSMsg = r["DisregardSMSMsg"].as_text();
    o.SendBannedMsg = r["SendBannedMsg"].as_bool();
    o.BannedSMSMsg = r["BannedSMSMsg"].as_text();
    o.PopulateBlankMsg = r["PopulateBlankMsg"].as_bool();
    o.ManagerDBAccess = r["ManagerDBAccess"].as_bool();
    o.ManagerSlideShowAccess = r["ManagerSlideShowAccess"].as_bool();
  }
  if (auto row = db.query_one("SELECT * FROM ChatSetup ORDER BY rowid LIMIT 1")) {
    o.ChatSystemName = (*row)["ChatSystemName"].as_text();
    o.ChatJoinMessage = (*row)["ChatJoinMessage"].as_text();
  }
  return o;
}

}  // namespace zeb
