// zebseed_home: fills a data home for the browser tests of the small tools,
// through the suite's own database and encoder. Reads one JSON object on
// standard input:
//
//   {"sessions": ["Friday"],
//    "guests": [{"number": "+441", "session": "Friday", "banned": false,
//                "joined": "2024-03-08 21:00:00"}],
//    "groups": {"Quiz": ["+441"]},
//    "zebconf": {"SETUP": {"ComPort": "virtual"}},
//    "incoming": [{"number": "+441", "text": "Hi", "memory": "SM"}]}
//
// Every part is optional. Test support only; not installed.
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "common/db/database.h"
#include "common/db/db_time.h"
#include "common/encoder/stored_text.h"
#include "common/ini/ini_file.h"
#include "common/modem/virtual_modem.h"
#include "common/settings/paths.h"

int main(int argc, char** argv) {
  using nlohmann::json;
  if (argc != 3 || std::string(argv[1]) != "--home") {
    std::cerr << "usage: zebseed_home --home DIR < seed.json\n";
    return 2;
  }
  try {
    const zeb::DataHome home(argv[2]);
    std::ostringstream input;
    input << std::cin.rdbuf();
    const json seed = json::parse(input.str());
    std::filesystem::create_directories(home.data());
    std::filesystem::create_directories(home.conf());
    zeb::VirtualModemFolder phone(zeb::VirtualModemFolder::default_root(home.root()));
    phone.prepare();
    for (const auto& sms : seed.value("incoming", json::array())) {
      phone.put_incoming_sms(sms.at("number").get<std::string>(), sms.at("text").get<std::string>(),
                             sms.value("memory", "SM"), std::chrono::system_clock::now());
    }
    zeb::Database db(home.database());
    for (const auto& name : seed.value("sessions", json::array())) {
      zeb::IniFile(home.sessions_ini()).write("sessions", name.get<std::string>(), "Fri 08 Mar - 09:00:00 pm");
    }
    const std::string now = zeb::ToDbTime(std::chrono::system_clock::now());
    for (const auto& guest : seed.value("guests", json::array())) {
      db.execute("INSERT INTO Numbers (UserNumber, SessionName, Joined, LastUsed, Banned) VALUES (?, ?, ?, ?, ?)",
                 zeb::EncodeStoredText(guest.at("number").get<std::string>()), guest.value("session", "Default"),
                 guest.value("joined", now), guest.value("last_used", now), guest.value("banned", false) ? 1 : 0);
    }
    const json groups = seed.value("groups", json::object());
    for (const auto& [group, members] : groups.items()) {
      db.execute("INSERT INTO GroupNames (GroupName) VALUES (?)", group);
      const auto id = db.last_insert_id();
      for (const auto& number : members) {
        db.execute("INSERT INTO UserGroups (UserNumber, GroupID) VALUES (?, ?)",
                   zeb::EncodeStoredText(number.get<std::string>()), id);
      }
    }
    const json zebconf = seed.value("zebconf", json::object());
    for (const auto& [section, keys] : zebconf.items()) {
      for (const auto& [key, value] : keys.items()) {
        zeb::IniFile(home.zebconf_ini()).write(section, key, value.get<std::string>());
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "zebseed_home: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
