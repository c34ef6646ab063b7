// The test phone: lets an operator rehearse a night without a modem. It puts
// an SMS from any number into the virtual modem's SIM inbox and has the
// inbox read at once (or at the next poll while polling is off), and lists what the system has sent through the virtual
// modem. It works only while "virtual" is the port in use.
//
// The virtual modem's files are never touched while a modem worker uses
// them: an SMS typed during a poll or a send goes in once the modem is idle,
// and the sent list is re-read only then.
//
// REQUIRES: loop thread.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/modem/virtual_modem.h"
#include "common/program/refusal.h"
#include "console/core/console_context.h"
#include "console/gsm/gsm_link.h"

namespace zeb {

class TestPhone {
 public:
  TestPhone(ConsoleContext& ctx, GsmLink& link, std::filesystem::path virtual_modem_root);
  TestPhone(const TestPhone&) = delete;
  TestPhone& operator=(const TestPhone&) = delete;

  // True while the workers use the virtual modem.
  bool available() const;

  // An SMS from number ("+" optional, then digits) with text. Returns true
  // when it is in the SIM inbox now, false when it goes in once the modem
  // is idle. Throws Refusal.
  bool ReceiveSms(const std::string& number, const std::string& text);

  // What was sent through the virtual modem, oldest first. Throws
  // Refusal (409) while the virtual modem is not in use.
  std::vector<VirtualModemFolder::SentSms> Sent();

 private:
  void RequireAvailable() const;
  void RefreshSent();

  ConsoleContext& ctx_;
  GsmLink& link_;
  VirtualModemFolder folder_;
  std::vector<VirtualModemFolder::SentSms> sent_;
};

}  // namespace zeb
