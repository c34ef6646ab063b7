// ChatActionList: the texts of the chat actions carried out since start,
// which keep a repeated SMS (the modem may deliver twice) from relaying,
// logging or announcing twice. The action text fixes what counts as the
// same action; the builders below make them.
//
// The list is a temporary table of the console's connection: it lives for
// the run, and an action taken inside an SMS's transaction that rolls back
// (the SMS stays on the modem, to be read again) is not taken, so the SMS
// read again carries it out.
//
// REQUIRES: loop thread (the console's one connection). Take and Forget
// throw DatabaseError.
#pragma once

#include <string>
#include <string_view>

#include "common/db/database.h"

namespace zeb {

class ChatActionList {
 public:
  explicit ChatActionList(Database& db);

  // True, and remembered, when the action was not carried out before.
  bool Take(const std::string& action);
  // An action that undoes another lets that one be carried out again.
  void Forget(const std::string& action);

  static std::string Join(std::string_view number, std::string_view stamp) {
    return std::string(number) + " Joined - " + std::string(stamp);
  }
  static std::string Leave(std::string_view number) { return std::string(number) + " has left chat"; }
  static std::string Relay(std::string_view number, std::string_view sender_id, std::string_view target_id,
                           std::string_view body) {
    return std::string(number) + " Msg from User" + std::string(sender_id) + " to USER" + std::string(target_id) +
           ": " + std::string(body);
  }
  static std::string NotFound(std::string_view target_id, std::string_view sender_id) {
    return "User " + std::string(target_id) + " not found, MSG from " + std::string(sender_id) + " not sent";
  }
  static std::string Block(std::string_view number, std::string_view own_id, std::string_view target_id) {
    return std::string(number) + " User" + std::string(own_id) + " blocked User" + std::string(target_id) + ": ";
  }
  static std::string UnBlock(std::string_view number, std::string_view own_id, std::string_view target_id) {
    return std::string(number) + " User" + std::string(own_id) + " un-blocked User" + std::string(target_id) + ": ";
  }
  static std::string AdminBlock(std::string_view number, std::string_view stamp) {
    return "User" + std::string(number) + " Admin Blocked - " + std::string(stamp);
  }

 private:
  Database& db_;
};

}  // namespace zeb
