// The GSM tester's three modem jobs, each on a modem instance of its own:
// reading the inbox of one memory ("SM" SIM, "ME" phone), sending the test
// SMS, and deleting chosen messages. Every status line goes to the hooks'
// log memo; an error is reported once through Error (logged and shown).
//
// Run on the calling thread (a worker) and block it; hooks are called on it.
#pragma once

#include <string>
#include <vector>

#include "common/modem/modem.h"
#include "common/modem/serial_settings.h"

namespace zeb {

// One listed message: its position (from 1) in the read, and where its parts
// lie, so exactly this message is deleted later.
struct InboxRow {
  int position = 0;
  std::string from, message, time;
  std::vector<SmsLocation> locations;
};

class JobHooks {
 public:
  virtual ~JobHooks() = default;
  virtual void Line(const std::string& text) = 0;     // the log memo
  virtual void Signal(int percent) = 0;               // "Signal Strength (n%)"
  virtual void Row(const InboxRow& row) = 0;          // a message read
  virtual void Error(const std::string& text) = 0;    // logged and shown
  virtual void Notice(const std::string& text) = 0;   // shown ("Message sent!")
};

// The text of a modem error as the workers report it.
std::string WorkerErrorText(Modem& modem);

void ReadInboxJob(Modem& modem, const SerialSettings& working, const std::string& memory, JobHooks& hooks);
void SendTestSmsJob(Modem& modem, const SerialSettings& working, const std::string& number, const std::string& text,
                    JobHooks& hooks);
// Deletes the messages in the order given (the caller gives the highest
// position first).
void DeleteMessagesJob(Modem& modem, const SerialSettings& working, const std::string& memory,
                       const std::vector<InboxRow>& rows, JobHooks& hooks);

}  // namespace zeb
