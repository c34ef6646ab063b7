// The test phone: lets an operator rehearse a night without a modem. It puts
// an SMS from any number into the virtual modem's SIM inbox and has the
// inbox read at once (or at the next poll while polling is off), and lists
// what the system has sent through the virtual modem. It works only while
// "virtual" is the port in use.
//
// An SMS is in the inbox before the call returns, even while a modem worker
// reads it (each part appears there whole), so none the call accepted can be
// lost; one typed during a poll is read right after it. The sent list is
// re-read only while no worker runs.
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

  // An SMS from number ("+" optional, then digits) with text, stored in the
  // SIM inbox when this returns. Throws Refusal (400 bad input, 409 not the
  // virtual modem, 507 its inbox full, 500 a file error).
  void ReceiveSms(const std::string& number, const std::string& text);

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
