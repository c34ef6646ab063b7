// The folder behind the port "virtual": gammu's dummy phone keeps its SIM
// and device stores there as files, so the built-in virtual modem can be
// used without hardware, and a test (or a demo) can act as the guests'
// phones: put incoming SMS into the stores and see what was sent.
//
// Layout (the dummy phone's own): sms/1 the SIM inbox, sms/3 the device
// inbox (sms/2, sms/4, sms/5 outboxes and templates), each message part one
// file "sms/<folder>/<location>" in gammu's SMS backup format. The dummy
// phone does not keep what it sends, so GammuModem records every SMS sent
// through the virtual port in "sent/<n>" (same format, all parts in one file).
//
// Reads and writes files only. One object serves one thread; its puts may
// run while gammu's dummy phone reads the folder on a modem worker's thread.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/loop/event_loop.h"
#include "common/modem/modem.h"

namespace zeb {

// The inbox has no free place left for the SMS: the modem must read (and
// delete) some first.
class VirtualModemFull : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class VirtualModemFolder {
 public:
  explicit VirtualModemFolder(std::filesystem::path root);

  // <data home>/Data/virtual-modem: where the programs keep it.
  static std::filesystem::path default_root(const std::filesystem::path& data_home);

  const std::filesystem::path& root() const { return root_; }

  // Creates the folder and the dummy phone's layout where missing.
  // Throws std::filesystem::filesystem_error when that fails.
  void prepare();

  // Puts a message received from number into the inbox of memory "SM" or
  // "ME", as a phone would store it: a long text becomes a real multi-part
  // SMS, one stored part each, at the lowest free numbers above those this
  // object used last (from the bottom again once the top is reached). Each
  // part appears in the store whole, so this may run while the dummy phone
  // reads the store. reference: the multi-part reference a long text's
  // parts carry (gammu's own, made from the clock, when not given). Returns
  // where the parts went. Calls prepare.
  // Throws VirtualModemFull when the store has no room for every part (and
  // then stores none), std::invalid_argument for another memory,
  // std::runtime_error when the text cannot be encoded or a file cannot be
  // written.
  std::vector<SmsLocation> put_incoming_sms(std::string_view number, std::string_view text,
                                            std::string_view memory, WallTime time,
                                            std::optional<int> reference = std::nullopt);

  // Parts currently stored in the inbox of memory "SM" or "ME".
  int stored_part_count(std::string_view memory) const;

  // Where the dummy phone's stores (inboxes, outboxes, templates) hold a
  // part, as {folder, place inside it}, by folder and place: one listing of
  // each folder, where a walk through the dummy phone tries every possible
  // file name of every store. nullopt when a store cannot be listed.
  std::optional<std::vector<SmsLocation>> stored_parts() const;

  struct SentSms {
    std::string number;
    std::string text;  // the parts joined again, UTF-8
    WallTime time;     // when it was sent
  };
  // What was sent through the virtual port, oldest first.
  std::vector<SentSms> sent_messages() const;

 private:
  std::filesystem::path root_;
  std::map<int, int> next_free_;  // by folder: where the search for a free number starts
};

}  // namespace zeb
