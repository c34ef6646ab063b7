// A scratch data home for the bulk sender's tests: the console's database
// with guests and groups, "sessions.ini", and "zebconf.ini" naming the
// virtual modem. Removed when the object goes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/db/database.h"
#include "common/db/db_time.h"
#include "common/encoder/stored_text.h"
#include "common/ini/ini_file.h"
#include "common/modem/virtual_modem.h"
#include "common/settings/paths.h"
#include "common/text/date_format.h"

namespace zeb::testing {

// The defaults describe a guest who is not banned and joined "Friday" on 8 March 2024, so a test
// sets only the fields it is about.
struct Guest {
  std::string number;  // "+44..."
  std::string session = "Friday";
  bool banned = false;
  WallTime joined = MakeLocalTime(2024, 3, 8, 21, 0);
  WallTime last_used = MakeLocalTime(2024, 3, 8, 23, 0);
};

// Owns a folder and the open database in use with it. The helpers write through the database or
// the INI files directly, so a test can set up states without the console.
class BulkTestHome {
 public:
  BulkTestHome() {
    // The process id separates test processes, the counter the homes within one: the first ends in
    // "-0", the next in "-1".
    static int run = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("zeb-bulk-" + std::to_string(::getpid()) + "-" + std::to_string(run++));
    // A process that ended early may have left a folder of the same name, whose guests would show
    // up in this test.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(DataHome(root_).data());
    std::filesystem::create_directories(DataHome(root_).conf());
    db_ = std::make_unique<Database>(DataHome(root_).database());
    UseVirtualModem();
  }
  ~BulkTestHome() {
    // Closes the database before its folder is deleted; members are destroyed only after this
    // body, which would be too late.
    db_.reset();
    std::filesystem::remove_all(root_);
  }
  // Two objects with one folder would have the first to go delete the files of the other.
  BulkTestHome(const BulkTestHome&) = delete;
  BulkTestHome& operator=(const BulkTestHome&) = delete;

  const std::filesystem::path& root() const { return root_; }
  Database& db() { return *db_; }
  IniFile zebconf() const { return IniFile(DataHome(root_).zebconf_ini()); }

  void UseVirtualModem() {
    IniFile ini = zebconf();
    ini.write("SETUP", "ComPort", "virtual");
    ini.write("SETUP", "BandRate", "115200");
    ini.write("SETUP", "DataBits", "8");
    ini.write("SETUP", "Parity", "None");
    ini.write("SETUP", "StopBits", "1");
  }

  // Enters the name in "sessions.ini" only. AddGuest does not do this for its session, so a test
  // that needs both calls both.
  void AddSession(const std::string& name) {
    IniFile(DataHome(root_).sessions_ini()).write("sessions", name, "Fri 08 Mar - 09:00:00 pm");
  }

  // Returns the stored form.
  std::string AddGuest(const Guest& guest) {
    // The table holds numbers in stored form. Decoding gives the digits without the "+", which is
    // why readers put it in front again.
    const std::string stored = EncodeStoredText(guest.number);
    db_->execute("INSERT INTO Numbers (UserNumber, SessionName, Joined, LastUsed, Banned) VALUES (?, ?, ?, ?, ?)",
                 stored, guest.session, ToDbTime(guest.joined), ToDbTime(guest.last_used), guest.banned ? 1 : 0);
    return stored;
  }

  // count guests "+4477009000NN" of session, numbered from first.
  std::vector<std::string> AddGuests(int count, const std::string& session = "Friday", int first = 1) {
    std::vector<std::string> numbers;
    for (int i = first; i < first + count; ++i) {
      // Adding 10000 keeps the numbers equally long: i = 1 gives "+447700910001", i = 12 gives
      // "+447700910012". Unlike AddGuest, this method returns the plain numbers.
      const std::string number = "+4477009" + std::to_string(10000 + i);
      AddGuest({.number = number, .session = session});
      numbers.push_back(number);
    }
    return numbers;
  }

  std::int64_t AddGroup(const std::string& name, const std::vector<std::string>& numbers) {
    db_->execute("INSERT INTO GroupNames (GroupName) VALUES (?)", name);
    // Taken before the members are inserted, because each of those inserts can change the last id.
    const std::int64_t id = db_->last_insert_id();
    // Writes the membership only; a number does not become a guest by this. The order given is the
    // order of insertion.
    for (const std::string& number : numbers) {
      db_->execute("INSERT INTO UserGroups (UserNumber, GroupID) VALUES (?, ?)", EncodeStoredText(number), id);
    }
    return id;
  }

  VirtualModemFolder phone() const { return VirtualModemFolder(VirtualModemFolder::default_root(root_)); }

  // Keeps the order of sent_messages() and any repeats, so a number that was sent to twice appears
  // twice.
  std::vector<std::string> SentNumbers() const {
    std::vector<std::string> numbers;
    for (const auto& sms : phone().sent_messages()) numbers.push_back(sms.number);
    return numbers;
  }

 private:
  std::filesystem::path root_;
  // A pointer, so the database can be opened after the folders exist and closed before they are
  // removed.
  std::unique_ptr<Database> db_;
};

}  // namespace zeb::testing
